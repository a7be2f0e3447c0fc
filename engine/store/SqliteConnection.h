#pragma once
// A SQLite connection owned by one object. The settings file code builds on it; tests use it to
// look at and tamper with settings files.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

struct sqlite3;

namespace keldra::engine {

enum class SqliteOpenMode {
    READ_ONLY,
    READ_WRITE_CREATE,
    // Read-only without locks or the shared-memory index, for a file on media that cannot be
    // written at all; a write-ahead log beside the file is not read.
    READ_ONLY_IMMUTABLE,
};

class SqliteConnection {
public:
    static Result<SqliteConnection> Open(const std::filesystem::path& file, SqliteOpenMode mode);

    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    ~SqliteConnection();

    // For fixed SQL text written in our code: values from outside go through bound parameters.
    Status Execute(std::string_view sql);
    // The first column of the first row as text; empty when there is no row.
    Result<std::string> QueryText(std::string_view sql);

    // The extended result code of the last failed call, to tell a busy file from a damaged one.
    int LastErrorCode() const;
    std::string LastErrorMessage() const;

    sqlite3* Handle() const { return m_Handle; }

private:
    explicit SqliteConnection(sqlite3* handle) : m_Handle(handle) {}
    void Close();

    sqlite3* m_Handle = nullptr;
};

}  // namespace keldra::engine
