#pragma once
// The settings file: one SQLite table, checked when opened, written one batch per transaction.
//
//   settings(key TEXT PRIMARY KEY, kind 'int' | 'text', value) WITHOUT ROWID, PRAGMA user_version 1
//
// README.md beside this file describes the format for maintainers.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/store/SettingsWriter.h"
#include "engine/store/SqliteConnection.h"

struct sqlite3_stmt;

namespace keldra::engine {

inline constexpr int SETTINGS_SCHEMA_VERSION = 1;
// Compared with the stored schema text when a file is opened: any other layout is a foreign file.
// Changing it means a new SETTINGS_SCHEMA_VERSION and a migration from the old one.
inline constexpr std::string_view SETTINGS_TABLE_SQL =
    "CREATE TABLE settings("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int', 'text')), "
    "value NOT NULL, "
    "CHECK((kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (kind = 'text' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";
inline constexpr std::string_view SETTING_KIND_INT = "int";
inline constexpr std::string_view SETTING_KIND_TEXT = "text";

std::string_view SettingKindName(SettingKind kind);

// Applied to every connection to a settings file: limits, no code from the file's schema, waits
// briefly for a busy file.
void ConfigureSettingsConnection(SqliteConnection& connection);

// One row of the settings table as found on disk.
struct StoredSetting {
    std::string key;
    // Empty when the row is damaged: unknown kind, value of the wrong type or range, or too long.
    std::optional<SettingValue> value;
    // For damaged rows, what the file holds, so a maintainer can see it.
    std::string storedKind;
    std::string storedValueText;
};

// Visits every row in key order. A value longer than the connection's length limit is a damaged
// row, not an error. Stops with an error when SQLite cannot read the table.
Status ReadStoredSettings(SqliteConnection& connection, const std::function<void(StoredSetting&&)>& visit);

// EMPTY: a file with no tables at all (0 bytes, or never given its layout); the game starts a new
// save in it. FOREIGN: any other layout or version.
enum class SettingsLayout { EMPTY, SETTINGS, FOREIGN };

struct SettingsLayoutCheck {
    SettingsLayout layout = SettingsLayout::FOREIGN;
    // For a foreign file, what it holds instead.
    std::string description;
};

Result<SettingsLayoutCheck> CheckSettingsLayout(SqliteConnection& connection);

class SettingsDatabase {
public:
    // Takes over a checked connection to a settings file and prepares the write statements.
    static Result<SettingsDatabase> Prepare(SqliteConnection connection, std::filesystem::path file);

    SettingsDatabase(SettingsDatabase&&) noexcept = default;
    SettingsDatabase& operator=(SettingsDatabase&&) noexcept = default;
    ~SettingsDatabase();

    // One transaction: the delete-all first when asked, then each upsert or delete.
    Status Write(const SettingsBatch& batch);

    const std::filesystem::path& File() const { return m_File; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    SettingsDatabase(SqliteConnection connection, std::filesystem::path file);
    Status Run(const Statement& statement);
    Status WriteChanges(const SettingsBatch& batch);

    // Declared first so that it closes after the statements are finalized.
    SqliteConnection m_Connection;
    std::filesystem::path m_File;
    Statement m_Begin;
    Statement m_Commit;
    Statement m_DeleteAll;
    Statement m_Upsert;
    Statement m_Delete;
};

struct OpenedSettingsDatabase {
    // Empty when the file may be read but not written here: the values are all there is.
    std::optional<SettingsDatabase> database;
    SettingValueMap values;
};

// Opens the file (creating it when missing), checks it and loads every value. A file that is not
// a database, has another layout or fails its integrity check is renamed to
// "<file>.damaged-YYYYMMDD-HHMMSS" (UTC; with its -wal and -shm files) and a fresh file starts;
// exactly one log line says so. A sound file that cannot be written (read-only file, folder or
// file system) stays as it is and its values come back without a database, with one log line.
// A busy file, or one that can be neither read nor made, is an error and stays where it is.
Result<OpenedSettingsDatabase> OpenSettingsDatabase(const std::filesystem::path& file);

}  // namespace keldra::engine
