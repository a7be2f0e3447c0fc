/*
 * Keeps settings in an SQLite file and replaces a damaged one with a fresh one.
 * OpenSettingsDatabase relies on TryOpen, which checks structure and layout, reads the rows into a
 * map and creates the table in an empty file. Its outcome steers the rest: Damage leads to
 * MoveAside and one more attempt, while Error is returned with the file left in place. Afterwards
 * Write sends each batch through one transaction, using the statements that Prepare made. They
 * share one connection, so a failure's message must be read before the connection is used again.
 */
#include "engine/store/SettingsDatabase.h"

#include <sqlite3.h>

#include <charconv>
#include <ctime>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SettingsText.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace keldra::engine {

namespace {

namespace fs = std::filesystem;

// How long SQLite keeps retrying a lock held by another connection before it reports busy.
constexpr int BUSY_TIMEOUT_MILLISECONDS = 5000;
// Room for the longest key and text plus the row's own header.
constexpr int MAX_ROW_BYTES =
    static_cast<int>(SettingsStore::MAX_KEY_BYTES + SettingsStore::MAX_TEXT_BYTES + 64);
constexpr size_t MAX_DAMAGED_KEYS_NAMED = 5;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, because the fetch may convert the value and the byte
    // count then describes the converted form. Using that count keeps text with embedded zero
    // bytes whole.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!bytes) return {};
    return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// The row's kind and the type SQLite actually stored must agree: a row marked as an integer that
// holds text gives nothing, and so does an unknown kind.
std::optional<SettingValue> DecodeValue(sqlite3_stmt* statement, std::string_view kind) {
    const int type = sqlite3_column_type(statement, 2);
    if (kind == SETTING_KIND_INT && type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
        // SQLite integers have 64 bits. A value such as 2147483648 does not fit in int32_t and is
        // treated as damaged instead of being cut down.
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return SettingValue(static_cast<int32_t>(value));
    }
    if (kind == SETTING_KIND_TEXT && type == SQLITE_TEXT) {
        std::string text = ColumnText(statement, 2);
        if (text.size() > SettingsStore::MAX_TEXT_BYTES) return std::nullopt;
        return SettingValue(std::move(text));
    }
    return std::nullopt;
}

StoredSetting DecodeRow(sqlite3_stmt* statement) {
    StoredSetting row;
    row.key = ColumnText(statement, 0);
    row.storedKind = ColumnText(statement, 1);
    const bool keyIsUsable =
        sqlite3_column_type(statement, 0) == SQLITE_TEXT && row.key.size() <= SettingsStore::MAX_KEY_BYTES;
    if (keyIsUsable) row.value = DecodeValue(statement, row.storedKind);
    // Filled only when there is no usable value, so that the raw content can still be shown.
    if (!row.value) row.storedValueText = ColumnText(statement, 2);
    return row;
}

// Why a file cannot be used as it is; it gets moved aside.
struct Damage {
    std::string reason;
};

using Problem = std::variant<Damage, Error>;
using OpenAttempt = std::variant<OpenedSettingsDatabase, Damage, Error>;

// Both alternatives of Problem are also alternatives of OpenAttempt, so the visitor moves
// whichever is held into the wider variant.
OpenAttempt ToAttempt(Problem problem) {
    return std::visit([](auto&& kind) -> OpenAttempt { return std::move(kind); }, std::move(problem));
}

// Busy, locked and out-of-memory say nothing about the file, so such a file is left alone.
bool IsTransient(int code) {
    // The low byte holds the primary result code and extended codes add detail above it:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which is SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// Call this right after the failing step, since it reads the connection's last error. Transient
// codes become Error and the rest become Damage, which decides whether OpenSettingsDatabase moves
// the file aside.
Problem Failure(SqliteConnection& connection, std::string what) {
    std::string reason = std::move(what) + ": " + connection.LastErrorMessage();
    if (IsTransient(connection.LastErrorCode())) return Error{std::move(reason)};
    return Damage{std::move(reason)};
}

// The whole text has to be a number: "12x" is refused because parsing stops before the end, as are
// an empty text and a value too large for int.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

enum class Layout { EMPTY, SETTINGS, FOREIGN };

// Starts as FOREIGN, so a file is accepted only when a test in CheckLayout says so. The
// description is filled for foreign files alone.
struct LayoutCheck {
    Layout layout = Layout::FOREIGN;
    std::string description;
};

// An empty result means that a query failed, which is different from FOREIGN, where the file could
// be read but does not match.
std::optional<LayoutCheck> CheckLayout(SqliteConnection& connection) {
    // Each query stops the check at once, so the caller reads the failing query's error code.
    Result<std::string> version = connection.QueryText("PRAGMA user_version");
    if (!version) return std::nullopt;
    Result<std::string> names = connection.QueryText("SELECT group_concat(name, ', ') FROM sqlite_schema");
    if (!names) return std::nullopt;
    Result<std::string> count = connection.QueryText("SELECT count(*) FROM sqlite_schema");
    if (!count) return std::nullopt;
    Result<std::string> tableSql =
        connection.QueryText("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
    if (!tableSql) return std::nullopt;
    const std::optional<int> versionNumber = ParseInt(*version);
    const std::optional<int> objectCount = ParseInt(*count);
    LayoutCheck check;
    // A new SQLite file has version 0 and no schema objects. A settings file must have the exact
    // version, a single object and table SQL identical to SETTINGS_TABLE_SQL, so even a change of
    // spacing in that constant would make files already written count as foreign and be moved
    // aside.
    if (versionNumber == 0 && objectCount == 0) {
        check.layout = Layout::EMPTY;
    } else if (versionNumber == SETTINGS_SCHEMA_VERSION && objectCount == 1 &&
               *tableSql == SETTINGS_TABLE_SQL) {
        check.layout = Layout::SETTINGS;
    } else {
        check.description = "it is not a settings file of this game (schema version " + *version +
                            ", tables: " + (names->empty() ? "none" : ShortSettingText(*names)) + ")";
    }
    return check;
}

std::optional<Problem> EnableDurableWrites(SqliteConnection& connection, const fs::path& file) {
    // WAL: a commit appends to the log and a checkpoint runs on the writer's thread, so readers
    // never wait. FULL: a commit that returned has been synced and survives a power loss.
    Result<std::string> mode = connection.QueryText("PRAGMA journal_mode = WAL");
    if (!mode) return Failure(connection, "could not switch to write-ahead logging");
    if (*mode != "wal") {
        // Some file systems cannot map the WAL index; the rollback journal is just as safe, only slower.
        LogWarning(file.string(), ": write-ahead logging is not available here (journal mode ", *mode, ")");
    }
    if (!connection.Execute("PRAGMA synchronous = FULL"))
        return Failure(connection, "could not set synced commits");
    return std::nullopt;
}

std::optional<Problem> CreateSchema(SqliteConnection& connection) {
    // Table and version are committed together, so an interruption leaves an empty file that the
    // next start can fill, not a half-made one that CheckLayout would call foreign. IMMEDIATE
    // takes the write lock at the start.
    const std::string script = "BEGIN IMMEDIATE; " + std::string(SETTINGS_TABLE_SQL) +
                               "; PRAGMA user_version = " + std::to_string(SETTINGS_SCHEMA_VERSION) +
                               "; COMMIT;";
    if (!connection.Execute(script)) {
        // Captured before the ROLLBACK, which would replace the connection's last error.
        Problem failure = Failure(connection, "could not create the settings table");
        (void)connection.Execute("ROLLBACK");
        return failure;
    }
    return std::nullopt;
}

// With seven damaged keys the line gives the count 7, names the first five and ends in "...".
void ReportDamagedRows(const fs::path& file, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    std::string named;
    for (size_t index = 0; index < keys.size() && index < MAX_DAMAGED_KEYS_NAMED; ++index) {
        named += (index ? ", '" : "'") + ShortSettingText(keys[index]) + "'";
    }
    if (keys.size() > MAX_DAMAGED_KEYS_NAMED) named += ", ...";
    LogWarning(file.string(), ": ", keys.size(),
               " stored value(s) are damaged and read as their defaults: ", named);
}

// The order matters: structure, layout and rows are examined before EnableDurableWrites and
// CreateSchema alter the file, so a file found damaged by those checks has not been changed by
// these two steps. The connection is a local, so on failure it is gone before OpenSettingsDatabase
// starts renaming.
OpenAttempt TryOpen(const fs::path& file) {
    Result<SqliteConnection> opened = SqliteConnection::Open(file, SqliteOpenMode::READ_WRITE_CREATE);
    if (!opened) return Damage{"it cannot be opened: " + opened.ErrorMessage()};
    SqliteConnection connection = std::move(opened).Value();
    ConfigureSettingsConnection(connection);

    // The full check reads every page; a settings file is a few pages, so it costs well under a
    // millisecond and there is nothing to gain from the quick check.
    // A row that breaks the table's CHECK is a damaged value, read as its default below; only the
    // file's structure decides whether the whole file has to go.
    (void)connection.Execute("PRAGMA ignore_check_constraints = ON");
    // The argument 1 stops the check at the first problem; a sound file yields the single word
    // "ok".
    Result<std::string> integrity = connection.QueryText("PRAGMA integrity_check(1)");
    if (!integrity) return ToAttempt(Failure(connection, "it could not be checked"));
    (void)connection.Execute("PRAGMA ignore_check_constraints = OFF");
    if (*integrity != "ok")
        return Damage{"it failed its integrity check (" + ShortSettingText(*integrity) + ")"};

    const std::optional<LayoutCheck> layout = CheckLayout(connection);
    if (!layout) return ToAttempt(Failure(connection, "its layout could not be read"));
    if (layout->layout == Layout::FOREIGN) return Damage{layout->description};

    SettingValueMap values;
    std::vector<std::string> damagedKeys;
    // An empty file has no table to select from yet, so its map simply stays empty.
    if (layout->layout == Layout::SETTINGS) {
        const Status read = ReadStoredSettings(connection, [&](StoredSetting&& row) {
            if (row.value) {
                values.emplace(std::move(row.key), std::move(*row.value));
            } else {
                damagedKeys.push_back(std::move(row.key));
            }
        });
        if (!read) return ToAttempt(Failure(connection, "its values could not be read"));
    }

    if (std::optional<Problem> problem = EnableDurableWrites(connection, file))
        return ToAttempt(std::move(*problem));
    // Comes after EnableDurableWrites, so the commit that creates the table already uses the
    // chosen journal mode and synced writes.
    if (layout->layout == Layout::EMPTY) {
        if (std::optional<Problem> problem = CreateSchema(connection)) return ToAttempt(std::move(*problem));
    }
    // The file is good: a clean close may now fold the log back into it.
    sqlite3_db_config(connection.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    Result<SettingsDatabase> database = SettingsDatabase::Prepare(std::move(connection), file);
    // An Error and not Damage, because the file has passed its checks and must not be moved aside.
    if (!database) return Error{"its statements could not be prepared: " + database.ErrorMessage()};
    // Reported only once the file is known to stay, so a file moved aside gets its one line only.
    ReportDamagedRows(file, damagedKeys);
    return OpenedSettingsDatabase{std::move(database).Value(), std::move(values)};
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // Eight digits, a hyphen and six digits take 15 characters plus the terminator, so the buffer
    // is ample. Names built from the stamp sort by time.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    // The += below extends the file name itself, whereas /= would add a new path component.
    fs::path result = file;
    result += suffix;
    return result;
}

bool Exists(const fs::path& file) {
    // Examines a symbolic link itself, so a link whose target is gone still counts as present. A
    // path that cannot be examined counts as absent.
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

// Makes renames and new files in the folder survive a power loss.
void SyncFolder(const fs::path& folder) {
#if defined(__unix__) || defined(__APPLE__)
    // An empty folder means that the file was named without one, so the current folder is synced.
    // A folder that cannot be opened is passed over, as the sync is a best effort.
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
#else
    (void)folder;
#endif
}

Result<fs::path> MoveAside(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".damaged-" + UtcStamp());
    fs::path aside = base;
    // Two damaged files within one second must not overwrite each other.
    for (int number = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++number) {
        // Counting starts at 2, so the names tried are the base, then base-2, base-3 and so on. A
        // leftover log under a name also rules it out, since the log moved below would land on it.
        aside = base;
        aside += "-";
        aside += std::to_string(number);
    }
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) return Error{"could not rename it to " + aside.string() + ": " + error.message()};
    // The log and its index belong to the damaged file; left behind they would be replayed into
    // the fresh one.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!Exists(companion)) continue;
        // The companions take the same new base name, so SQLite still finds the log next to the
        // damaged file if someone opens it later.
        fs::rename(companion, WithSuffix(aside, suffix), error);
        if (error) return Error{"could not move " + companion.string() + " aside: " + error.message()};
    }
    // The renamed files stay in the same folder, so one sync covers them all.
    SyncFolder(file.parent_path());
    return aside;
}

}  // namespace

std::string_view SettingKindName(SettingKind kind) {
    return kind == SettingKind::INT ? SETTING_KIND_INT : SETTING_KIND_TEXT;
}

// Has to run before the connection is used for anything else, because the limits and protections
// should already hold when the file's content is first read.
void ConfigureSettingsConnection(SqliteConnection& connection) {
    sqlite3* handle = connection.Handle();
    sqlite3_busy_timeout(handle, BUSY_TIMEOUT_MILLISECONDS);
    // A string, blob or row above this size makes the SQLite call fail instead of being loaded in
    // full.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, MAX_ROW_BYTES);
    // Nothing a file's schema defines (triggers, views, functions) gets to run with our rights.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Until a file has passed its checks, closing must not write its log into it.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Rows are handed over one at a time while the statement is still running. A read error can
// therefore come after some rows have been visited, and the caller must discard what it gathered,
// as TryOpen does by returning.
Status ReadStoredSettings(SqliteConnection& connection, const std::function<void(StoredSetting&&)>& visit) {
    sqlite3_stmt* statement = nullptr;
    constexpr std::string_view SELECT = "SELECT key, kind, value FROM settings ORDER BY key";
    if (sqlite3_prepare_v2(connection.Handle(), SELECT.data(), static_cast<int>(SELECT.size()), &statement,
                           nullptr) != SQLITE_OK) {
        return Error{connection.LastErrorMessage()};
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) visit(DecodeRow(statement));
    // Copied before the statement is finalised. An empty message then serves as the mark of
    // success.
    const std::string message = code == SQLITE_DONE ? "" : connection.LastErrorMessage();
    sqlite3_finalize(statement);
    if (!message.empty()) return Error{message};
    return Status::Ok();
}

Result<OpenedSettingsDatabase> OpenSettingsDatabase(const fs::path& file) {
    // A log left without its file counts as a file: SQLite would replay it into the new one.
    const bool existed = Exists(file) || Exists(WithSuffix(file, "-wal"));
    // Whether the file existed had to be settled before this call, because opening creates a
    // missing file.
    OpenAttempt first = TryOpen(file);
    if (auto* opened = std::get_if<OpenedSettingsDatabase>(&first)) {
        if (!existed) SyncFolder(file.parent_path());
        return std::move(*opened);
    }
    if (auto* error = std::get_if<Error>(&first)) return Error{file.string() + ": " + error->message};
    const std::string reason = std::get<Damage>(first).reason;
    // With no earlier file or log there is nothing to preserve, so moving aside and trying again
    // is skipped.
    if (!existed) return Error{file.string() + ": the settings file cannot be created: " + reason};

    Result<fs::path> aside = MoveAside(file);
    if (!aside) return Error{file.string() + ": " + reason + "; " + aside.ErrorMessage()};
    // Tried just once more. A second failure ends in an error that carries both reasons and the
    // name under which the damaged file can be found.
    OpenAttempt fresh = TryOpen(file);
    auto* opened = std::get_if<OpenedSettingsDatabase>(&fresh);
    if (!opened) {
        const std::string why = std::holds_alternative<Damage>(fresh) ? std::get<Damage>(fresh).reason
                                                                      : std::get<Error>(fresh).message;
        return Error{file.string() + ": " + reason + "; moved it aside to " + aside->string() +
                     " but a fresh settings file cannot be made: " + why};
    }
    SyncFolder(file.parent_path());
    LogWarning(file.string(), ": ", reason, "; moved it aside to ", aside->string(),
               " and started with fresh settings");
    return std::move(*opened);
}

// ---------------------------------------------------------------------------------------------

void SettingsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsDatabase::SettingsDatabase(SqliteConnection connection, fs::path file)
    : m_Connection(std::move(connection)), m_File(std::move(file)) {}

SettingsDatabase::~SettingsDatabase() = default;

// The settings table must exist by now, since SQLite resolves table and column names while
// preparing; TryOpen creates it first for an empty file.
Result<SettingsDatabase> SettingsDatabase::Prepare(SqliteConnection connection, fs::path file) {
    SettingsDatabase database(std::move(connection), std::move(file));
    const auto prepare = [&](std::string_view sql, Statement& into) {
        sqlite3_stmt* statement = nullptr;
        // The persistent flag tells SQLite that these statements are kept for a long time and
        // reused, which affects how it allocates their memory.
        const int code =
            sqlite3_prepare_v3(database.m_Connection.Handle(), sql.data(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        into.reset(statement);
        return code == SQLITE_OK;
    };
    // The chain stops at the first failure, so the connection's last error below still belongs to
    // the statement that failed.
    const bool prepared = prepare("BEGIN IMMEDIATE", database.m_Begin) &&
                          prepare("COMMIT", database.m_Commit) &&
                          prepare("DELETE FROM settings", database.m_DeleteAll) &&
                          prepare(
                              "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                              database.m_Upsert) &&
                          prepare("DELETE FROM settings WHERE key = ?1", database.m_Delete);
    if (!prepared) return Error{database.m_Connection.LastErrorMessage()};
    return database;
}

// Made for statements that return no rows: a single step must end in SQLITE_DONE, and anything
// else counts as a failure.
Status SettingsDatabase::Run(const Statement& statement) {
    const int code = sqlite3_step(statement.get());
    // Saved before the reset and clearing calls below touch the statement and its connection.
    std::string message = code == SQLITE_DONE ? "" : m_Connection.LastErrorMessage();
    sqlite3_reset(statement.get());
    // A reset alone keeps the bindings. They are cleared so that the statement holds no pointers
    // into a batch that may be gone by the next run.
    sqlite3_clear_bindings(statement.get());
    if (!message.empty()) return Error{std::move(message)};
    return Status::Ok();
}

// Runs inside the transaction that Write has begun. The commit is the last step, so an early
// return leaves the transaction open for Write to undo.
Status SettingsDatabase::WriteChanges(const SettingsBatch& batch) {
    // The wipe goes first, so the changes in the same batch survive it.
    if (batch.deleteAllFirst) {
        if (Status status = Run(m_DeleteAll); !status) return status;
    }
    for (const auto& [key, value] : batch.changes) {
        // A change without a value deletes its key; deleting a key that has no row still succeeds.
        sqlite3_stmt* statement = value ? m_Upsert.get() : m_Delete.get();
        // The batch outlives the step, so SQLite may read the bytes in place.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            const std::string_view kind = SettingKindName(KindOf(*value));
            sqlite3_bind_text(statement, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
            if (const int32_t* number = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(statement, 3, *number);
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if (Status status = Run(value ? m_Upsert : m_Delete); !status) return status;
    }
    return Run(m_Commit);
}

Status SettingsDatabase::Write(const SettingsBatch& batch) {
    // If the lock cannot be had within the busy timeout, no transaction was started and there is
    // nothing to undo.
    if (Status begun = Run(m_Begin); !begun) return begun;
    // Held across the rollback, so the caller sees the original failure. Autocommit being off
    // means that the transaction is still open; after some errors SQLite has already rolled back
    // by itself, and then no ROLLBACK is sent.
    Status written = WriteChanges(batch);
    // A failed statement or commit leaves the transaction open; nothing of the batch may stay.
    if (!sqlite3_get_autocommit(m_Connection.Handle())) (void)m_Connection.Execute("ROLLBACK");
    return written;
}

}  // namespace keldra::engine
