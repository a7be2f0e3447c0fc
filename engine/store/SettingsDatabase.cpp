#include "engine/store/SettingsDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <system_error>
#include <type_traits>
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

bool Exists(const fs::path& file) {
    // Examines a symbolic link itself, so a link whose target is gone still counts as present. A
    // path that cannot be examined counts as absent.
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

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

std::optional<SettingValue> DecodeValue(sqlite3_stmt* statement, int column, std::string_view kind) {
    const int type = sqlite3_column_type(statement, column);
    if (kind == SETTING_KIND_INT && type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return SettingValue(static_cast<int32_t>(value));
    }
    if (kind == SETTING_KIND_TEXT && type == SQLITE_TEXT) {
        std::string text = ColumnText(statement, column);
        if (text.size() > SettingsStore::MAX_TEXT_BYTES) return std::nullopt;
        return SettingValue(std::move(text));
    }
    return std::nullopt;
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using OwnedStatement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

OwnedStatement PrepareStatement(SqliteConnection& connection, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    return OwnedStatement(statement);
}

// Why a file cannot be used as it is; it gets moved aside.
struct Damage {
    std::string reason;
};

// Why a file may be sound but cannot be written here (a read-only file, folder or file system);
// it stays where it is, and the game plays from its values without saving.
struct Unwritable {
    std::string reason;
};

using Problem = std::variant<Damage, Unwritable, Error>;
using OpenAttempt = std::variant<OpenedSettingsDatabase, Damage, Unwritable, Error>;

// Both alternatives of Problem are also alternatives of OpenAttempt, so the visitor moves
// whichever is held into the wider variant.
OpenAttempt ToAttempt(Problem problem) {
    return std::visit([](auto&& kind) -> OpenAttempt { return std::move(kind); }, std::move(problem));
}

// What a check found wrong; only called when it found something.
template <class Attempt>
OpenAttempt ToAttempt(Attempt&& attempt) {
    if (auto* damage = std::get_if<Damage>(&attempt)) return std::move(*damage);
    if (auto* unwritable = std::get_if<Unwritable>(&attempt)) return std::move(*unwritable);
    return std::get<Error>(std::move(attempt));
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

// What the operating system refuses (EACCES, EPERM, EROFS) reaches us as read-only or
// cannot-open codes, or as an I/O error carrying that errno; none of them is the file's fault.
bool IsRefusedWrite(int code, int systemError) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        case SQLITE_IOERR:
            return systemError == EACCES || systemError == EPERM || systemError == EROFS;
        default:
            return false;
    }
}

Problem Failure(SqliteConnection& connection, std::string what) {
    std::string reason = std::move(what) + ": " + connection.LastErrorMessage();
    const int code = connection.LastErrorCode();
    if (IsTransient(code)) return Error{std::move(reason)};
    if (IsRefusedWrite(code, sqlite3_system_errno(connection.Handle()))) return Unwritable{std::move(reason)};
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

std::optional<SettingsLayoutCheck> CheckLayout(SqliteConnection& connection) {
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
    SettingsLayoutCheck check;
    if (versionNumber == 0 && objectCount == 0) {
        check.layout = SettingsLayout::EMPTY;
    } else if (versionNumber == SETTINGS_SCHEMA_VERSION && objectCount == 1 &&
               *tableSql == SETTINGS_TABLE_SQL) {
        check.layout = SettingsLayout::SETTINGS;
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

// What a checked file holds.
struct CheckedContents {
    SettingsLayout layout = SettingsLayout::EMPTY;
    SettingValueMap values;
    std::vector<std::string> damagedKeys;
};

using CheckAttempt = std::variant<CheckedContents, Damage, Unwritable, Error>;

CheckAttempt FromProblem(Problem problem) {
    return std::visit([](auto&& kind) -> CheckAttempt { return std::move(kind); }, std::move(problem));
}

CheckAttempt CheckAndRead(SqliteConnection& connection) {
    // The full check reads every page; a settings file is a few pages, so it costs well under a
    // millisecond and there is nothing to gain from the quick check.
    // A row that breaks the table's CHECK is a damaged value, read as its default below; only the
    // file's structure decides whether the whole file has to go.
    (void)connection.Execute("PRAGMA ignore_check_constraints = ON");
    Result<std::string> integrity = connection.QueryText("PRAGMA integrity_check(1)");
    if (!integrity) return FromProblem(Failure(connection, "it could not be checked"));
    (void)connection.Execute("PRAGMA ignore_check_constraints = OFF");
    if (*integrity != "ok")
        return Damage{"it failed its integrity check (" + ShortSettingText(*integrity) + ")"};

    const std::optional<SettingsLayoutCheck> layout = CheckLayout(connection);
    if (!layout) return FromProblem(Failure(connection, "its layout could not be read"));
    if (layout->layout == SettingsLayout::FOREIGN) return Damage{layout->description};

    CheckedContents contents;
    contents.layout = layout->layout;
    if (layout->layout == SettingsLayout::SETTINGS) {
        const Status read = ReadStoredSettings(connection, [&](StoredSetting&& row) {
            if (row.value) {
                contents.values.emplace(std::move(row.key), std::move(*row.value));
            } else {
                contents.damagedKeys.push_back(std::move(row.key));
            }
        });
        if (!read) return FromProblem(Failure(connection, "its values could not be read"));
    }
    return contents;
}

bool IsInTheWay(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    return fs::exists(status) && !fs::is_regular_file(status);
}

OpenAttempt TryOpen(const fs::path& file) {
    Result<SqliteConnection> opened = SqliteConnection::Open(file, SqliteOpenMode::READ_WRITE_CREATE);
    if (!opened) {
        std::string reason = "it cannot be opened: " + opened.ErrorMessage();
        // A file that exists but cannot be opened for writing may still be read.
        if (Exists(file) && !IsInTheWay(file)) return Unwritable{std::move(reason)};
        return Damage{std::move(reason)};
    }
    SqliteConnection connection = std::move(opened).Value();
    ConfigureSettingsConnection(connection);
    // SQLite falls back to reading a file it may not write.
    if (sqlite3_db_readonly(connection.Handle(), "main") == 1) return Unwritable{"it is read-only"};

    CheckAttempt checked = CheckAndRead(connection);
    auto* contents = std::get_if<CheckedContents>(&checked);
    if (!contents) return ToAttempt(std::move(checked));

    if (std::optional<Problem> problem = EnableDurableWrites(connection, file))
        return ToAttempt(std::move(*problem));
    if (contents->layout == SettingsLayout::EMPTY) {
        if (std::optional<Problem> problem = CreateSchema(connection)) return ToAttempt(std::move(*problem));
    }
    // The file is good: a clean close may now fold the log back into it.
    sqlite3_db_config(connection.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    Result<SettingsDatabase> database = SettingsDatabase::Prepare(std::move(connection), file);
    if (!database) return Error{"its statements could not be prepared: " + database.ErrorMessage()};
    // Reported only once the file is known to stay, so a file moved aside gets its one line only.
    ReportDamagedRows(file, contents->damagedKeys);
    return OpenedSettingsDatabase{std::move(database).Value(), std::move(contents->values)};
}

// Reads a file that cannot be written, without changing it. A read-only folder or file system
// may refuse even the shared-memory index a log needs; the file is then read as unchanging.
CheckAttempt ReadWithoutWriting(const fs::path& file) {
    CheckAttempt attempt = Error{"not read"};
    for (SqliteOpenMode mode : {SqliteOpenMode::READ_ONLY, SqliteOpenMode::READ_ONLY_IMMUTABLE}) {
        Result<SqliteConnection> opened = SqliteConnection::Open(file, mode);
        if (!opened) {
            attempt = Unwritable{"it cannot be opened for reading: " + opened.ErrorMessage()};
            continue;
        }
        ConfigureSettingsConnection(*opened);
        attempt = CheckAndRead(*opened);
        if (!std::holds_alternative<Unwritable>(attempt)) return attempt;
    }
    return attempt;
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

// Why no file can be made in the folder. SQLite's own reason is only the last thing it tried
// (after a refused create it falls back to reading, which says "no such file"); the folder knows.
std::optional<std::string> FolderRefusal(const fs::path& folder) {
    const fs::path checked = folder.empty() ? fs::path(".") : folder;
    std::error_code error;
    if (!fs::is_directory(checked, error))
        return "its folder " + checked.string() + " does not exist and cannot be made";
#if defined(__unix__) || defined(__APPLE__)
    if (::access(checked.c_str(), W_OK | X_OK) != 0)
        return "its folder " + checked.string() + " cannot be written (" +
               std::generic_category().message(errno) + ")";
#endif
    return std::nullopt;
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

// The keys are listed first and each value is fetched on its own: SQLite refuses to hand over a
// value longer than the connection's length limit, and that refusal must cost that one key only.
Status ReadStoredSettings(SqliteConnection& connection, const std::function<void(StoredSetting&&)>& visit) {
    OwnedStatement rows =
        PrepareStatement(connection, "SELECT key, kind, typeof(value) FROM settings ORDER BY key");
    OwnedStatement value = PrepareStatement(connection, "SELECT value FROM settings WHERE key = ?1");
    if (!rows || !value) return Error{connection.LastErrorMessage()};
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        StoredSetting row;
        row.key = ColumnText(rows.get(), 0);
        row.storedKind = ColumnText(rows.get(), 1);
        const bool keyIsUsable = sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT &&
                                 row.key.size() <= SettingsStore::MAX_KEY_BYTES;
        sqlite3_bind_value(value.get(), 1, sqlite3_column_value(rows.get(), 0));
        const int found = sqlite3_step(value.get());
        if (found == SQLITE_ROW) {
            if (keyIsUsable) row.value = DecodeValue(value.get(), 0, row.storedKind);
            if (!row.value) row.storedValueText = ColumnText(value.get(), 0);
        } else if ((found & 0xff) == SQLITE_TOOBIG) {
            row.storedValueText = "(a " + ColumnText(rows.get(), 2) + " longer than " +
                                  std::to_string(MAX_ROW_BYTES) + " bytes)";
        } else if (found != SQLITE_DONE) {
            return Error{connection.LastErrorMessage()};
        }
        sqlite3_reset(value.get());
        visit(std::move(row));
    }
    if (code != SQLITE_DONE) return Error{connection.LastErrorMessage()};
    return Status::Ok();
}

Result<SettingsLayoutCheck> CheckSettingsLayout(SqliteConnection& connection) {
    std::optional<SettingsLayoutCheck> check = CheckLayout(connection);
    if (!check) return Error{connection.LastErrorMessage()};
    return std::move(*check);
}

namespace {

std::string ReasonOf(const CheckAttempt& attempt) {
    if (const auto* damage = std::get_if<Damage>(&attempt)) return damage->reason;
    if (const auto* unwritable = std::get_if<Unwritable>(&attempt)) return unwritable->reason;
    if (const auto* error = std::get_if<Error>(&attempt)) return error->message;
    return {};
}

Result<OpenedSettingsDatabase> MoveAsideAndStartFresh(const fs::path& file, const std::string& reason) {
    Result<fs::path> aside = MoveAside(file);
    if (!aside) return Error{file.string() + ": " + reason + "; " + aside.ErrorMessage()};
    OpenAttempt fresh = TryOpen(file);
    auto* opened = std::get_if<OpenedSettingsDatabase>(&fresh);
    if (!opened) {
        std::string why;
        std::visit(
            [&](const auto& kind) {
                if constexpr (requires { kind.reason; }) why = kind.reason;
                if constexpr (requires { kind.message; }) why = kind.message;
            },
            fresh);
        return Error{file.string() + ": " + reason + "; moved it aside to " + aside->string() +
                     " but a fresh settings file cannot be made: " + why};
    }
    SyncFolder(file.parent_path());
    LogWarning(file.string(), ": ", reason, "; moved it aside to ", aside->string(),
               " and started with fresh settings");
    return std::move(*opened);
}

}  // namespace

Result<OpenedSettingsDatabase> OpenSettingsDatabase(const fs::path& file) {
    // A log left without its file counts as a file: SQLite would replay it into the new one.
    const bool existed = Exists(file) || Exists(WithSuffix(file, "-wal"));
    OpenAttempt first = TryOpen(file);
    if (auto* opened = std::get_if<OpenedSettingsDatabase>(&first)) {
        if (!existed) SyncFolder(file.parent_path());
        return std::move(*opened);
    }
    if (auto* error = std::get_if<Error>(&first)) return Error{file.string() + ": " + error->message};
    std::string reason;
    if (auto* unwritable = std::get_if<Unwritable>(&first)) {
        // Not being allowed to write says nothing about the file: it is read as it is, and only
        // what is wrong inside it can get it moved aside.
        CheckAttempt read = ReadWithoutWriting(file);
        if (auto* contents = std::get_if<CheckedContents>(&read)) {
            LogWarning(file.string(), ": ", unwritable->reason,
                       "; the game goes on from its values, but progress will not be saved");
            ReportDamagedRows(file, contents->damagedKeys);
            return OpenedSettingsDatabase{std::nullopt, std::move(contents->values)};
        }
        if (!std::holds_alternative<Damage>(read))
            return Error{file.string() + ": " + unwritable->reason + "; " + ReasonOf(read)};
        reason = ReasonOf(read);
    } else {
        reason = std::get<Damage>(first).reason;
    }
    if (!existed) {
        const std::string why = FolderRefusal(file.parent_path()).value_or(reason);
        return Error{file.string() + ": the settings file cannot be created: " + why};
    }
    return MoveAsideAndStartFresh(file, reason);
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
