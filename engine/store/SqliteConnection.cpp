#include "engine/store/SqliteConnection.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace keldra::engine {

namespace {

// A file name as a SQLite URI, with the characters that would end or escape the path encoded.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char character : std::filesystem::absolute(file).string()) {
        if (character == '%' || character == '?' || character == '#' || character < 0x20 ||
            character >= 0x7f) {
            constexpr char HEX[] = "0123456789ABCDEF";
            uri += '%';
            uri += HEX[character >> 4];
            uri += HEX[character & 0xf];
        } else {
            uri += static_cast<char>(character);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

Result<SqliteConnection> SqliteConnection::Open(const std::filesystem::path& file, SqliteOpenMode mode) {
    // Each connection is used by one thread at a time (the settings writer takes it over whole),
    // so SQLite's own per-connection mutex is not needed.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    switch (mode) {
        case SqliteOpenMode::READ_ONLY:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case SqliteOpenMode::READ_WRITE_CREATE:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case SqliteOpenMode::READ_ONLY_IMMUTABLE:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = ImmutableUri(file);
            break;
    }
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    if (code != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
        // SQLite's own text ("unable to open database file") does not say why; the system does.
        if (const int systemError = handle ? sqlite3_system_errno(handle) : 0)
            message += " (" + std::generic_category().message(systemError) + ")";
        sqlite3_close_v2(handle);
        return Error{message};
    }
    sqlite3_extended_result_codes(handle, 1);
    return SqliteConnection(handle);
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : m_Handle(std::exchange(other.m_Handle, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    // Without this test, a self-move would close the connection and keep null.
    if (this != &other) {
        Close();
        m_Handle = std::exchange(other.m_Handle, nullptr);
    }
    return *this;
}

SqliteConnection::~SqliteConnection() {
    Close();
}

void SqliteConnection::Close() {
    // close_v2 defers the close until statements still alive are finalized.
    if (m_Handle) sqlite3_close_v2(m_Handle);
    m_Handle = nullptr;
}

Status SqliteConnection::Execute(std::string_view sql) {
    // sqlite3_exec needs a terminated string, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(m_Handle, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Error{LastErrorMessage()};
    }
    return Status::Ok();
}

Result<std::string> SqliteConnection::QueryText(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_Handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        return Error{LastErrorMessage()};
    }
    std::string text;
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        // The text is fetched before its byte count because the fetch may convert the value, and
        // it is copied before finalizing frees it. An SQL NULL gives a null pointer and leaves the
        // text empty.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (bytes) text.assign(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    const std::string message = code == SQLITE_ROW || code == SQLITE_DONE ? "" : LastErrorMessage();
    // Finalizing leaves the step's error code in place for LastErrorCode.
    sqlite3_finalize(statement);
    if (!message.empty()) return Error{message};
    return text;
}

int SqliteConnection::LastErrorCode() const {
    return sqlite3_extended_errcode(m_Handle);
}

std::string SqliteConnection::LastErrorMessage() const {
    return sqlite3_errmsg(m_Handle);
}

}  // namespace keldra::engine
