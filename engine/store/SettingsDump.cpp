#include "engine/store/SettingsDump.h"

#include <system_error>
#include <variant>

#include "engine/store/SettingsDatabase.h"
#include "engine/store/SettingsText.h"
#include "engine/store/SqliteConnection.h"

namespace keldra::engine {

namespace {

void PrintRow(std::ostream& out, const StoredSetting& row) {
    out << EscapeSettingText(row.key) << '\t';
    // An empty value marks a damaged row, so this test must come before the branches that
    // dereference it.
    if (!row.value) {
        out << "damaged\tkind=" << EscapeSettingText(row.storedKind)
            << ",value=" << EscapeSettingText(row.storedValueText) << '\n';
    } else if (const int32_t* number = std::get_if<int32_t>(&*row.value)) {
        out << SETTING_KIND_INT << '\t' << *number << '\n';
    } else {
        out << SETTING_KIND_TEXT << '\t' << EscapeSettingText(std::get<std::string>(*row.value)) << '\n';
    }
}

}  // namespace

Status DumpSettings(const std::filesystem::path& file, std::ostream& out) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return Error{file.string() + ": no settings file here (try --data-dir with the folder that holds " +
                     file.filename().string() + ")"};
    }
    // Without a log beside it the whole save is in the file, and it is read without locks or the
    // log's index: an ordinary read-only open of a log-mode file would leave both files behind.
    // With a log (the game is running, or stopped before folding it back) its files are there
    // already and the log must be read.
    std::filesystem::path log = file;
    log += "-wal";
    const SqliteOpenMode mode = std::filesystem::exists(std::filesystem::symlink_status(log, error))
                                    ? SqliteOpenMode::READ_ONLY
                                    : SqliteOpenMode::READ_ONLY_IMMUTABLE;
    Result<SqliteConnection> connection = SqliteConnection::Open(file, mode);
    if (!connection) return Error{file.string() + ": cannot open it: " + connection.ErrorMessage()};
    ConfigureSettingsConnection(*connection);
    Result<SettingsLayoutCheck> layout = CheckSettingsLayout(*connection);
    if (!layout) return Error{file.string() + ": cannot read its layout: " + layout.ErrorMessage()};
    // The game starts a new save in a file without tables, so it is shown as one: no lines.
    if (layout->layout == SettingsLayout::EMPTY) return Status::Ok();
    if (layout->layout == SettingsLayout::FOREIGN) return Error{file.string() + ": " + layout->description};
    Status read = ReadStoredSettings(*connection, [&](StoredSetting&& row) { PrintRow(out, row); });
    if (!read) return Error{file.string() + ": cannot read its settings: " + read.ErrorMessage()};
    return Status::Ok();
}

}  // namespace keldra::engine
