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
    Result<SqliteConnection> connection = SqliteConnection::Open(file, SqliteOpenMode::READ_ONLY);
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
