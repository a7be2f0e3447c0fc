/*
 * Exercises the settings store against real files: what survives a reopen, how commits behave when
 * the file is locked or refuses writes, and what happens to files that cannot be read. A store
 * keeps its values in memory, and a flush hands the changes to a writer that commits them, so the
 * tests wait for that writer before they look at the file. Raw SQLite connections play the other
 * process that inspects, locks or damages it. Captured log lines show that each problem is
 * reported once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <regex>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteConnection.h"

namespace keldra::engine {

namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

class SettingsFileTest : public ::testing::Test {
protected:
    // After a failed open the test goes on with an in-memory store, so it reports the failed
    // expectation instead of crashing on a null pointer.
    std::unique_ptr<SettingsStore> Open() {
        Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenFile(m_File);
        EXPECT_TRUE(store.IsOk()) << store.ErrorMessage();
        return store ? std::move(store).Value() : SettingsStore::InMemory();
    }

    // A second connection, as a maintainer's tool or another process would have.
    SqliteConnection Connect() {
        Result<SqliteConnection> connection =
            SqliteConnection::Open(m_File, SqliteOpenMode::READ_WRITE_CREATE);
        EXPECT_TRUE(connection.IsOk());
        return std::move(connection).Value();
    }

    // A failed ASSERT leaves only this helper; the calling test carries on.
    void ExecuteOnFile(const std::string& sql) {
        SqliteConnection connection = Connect();
        const Status status = connection.Execute(sql);
        ASSERT_TRUE(status.IsOk()) << status.ErrorMessage();
    }

    TempFolder m_Folder;
    // Initialised from m_Folder, which must therefore stay declared above it.
    std::filesystem::path m_File = m_Folder / "settings.db";
};

}  // namespace

TEST_F(SettingsFileTest, ValuesSurviveReopeningAfterSetDeleteAndDeleteAll) {
    ScopedLogCapture log;
    const std::string longestText(SettingsStore::MAX_TEXT_BYTES, 'x');
    std::vector<SettingsStore::Entry> written;
    {
        auto store = Open();
        store->SetInt("lowest", INT32_MIN);
        store->SetInt("highest", INT32_MAX);
        store->SetString("empty", "");
        store->SetString("lines", "one\ntwo\tthree\\");
        // The explicit length keeps the bytes after the zero, where a plain literal would stop.
        store->SetString("zero byte", std::string("a\0b", 3));
        store->SetString("utf8 \xc3\xa9", "caf\xc3\xa9");
        store->SetString("longest", longestText);
        store->SetInt("", 0);
        store->SetString("kind change", "text first");
        // A key has one kind at a time, so the later set replaces the text and the key counts
        // once.
        store->SetInt("kind change", 9);
        store->FlushAndWait();
        written = store->Entries();
    }
    {
        auto store = Open();
        // Nine entries in all, the empty key among them; the next block expects eight.
        EXPECT_EQ(store->Entries(), written);
        store->DeleteKey("lines");
        store->FlushAndWait();
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("lines"));
        EXPECT_EQ(store->Entries().size(), written.size() - 1);
        // Delete-all and the set after it travel in one batch.
        store->DeleteAll();
        store->SetString("after", "reset");
        store->FlushAndWait();
    }
    auto store = Open();
    // If the delete-all were applied after the set, "after" would be lost; if it were not saved,
    // the old entries would come back.
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->GetString("after"), "reset");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;

    // The log mode is stored in the file; every later open keeps committing through it.
    EXPECT_EQ(Connect().QueryText("PRAGMA journal_mode").ValueOr("?"), "wal");
}

TEST_F(SettingsFileTest, FlushBeforeDestructionIsSavedAndUnflushedChangesAreNot) {
    {
        auto store = Open();
        store->SetInt("flushed", 1);
        store->Flush();  // no wait: destruction must still finish the commit
        // Destruction finishes commits already asked for but does not flush by itself, so this
        // value is dropped.
        store->SetInt("unflushed", 2);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("flushed"), 1);
    EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST_F(SettingsFileTest, FlushReturnsAtOnceWhileTheFileIsLockedAndCommitsLater) {
    auto store = Open();
    // Connects after the store has opened, because the queries below need the settings table.
    SqliteConnection other = Connect();
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE").IsOk());  // holds the write lock like a stalled disk

    const auto before = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 10; ++frame) {
        store->SetInt("frame", frame);
        store->Flush();
    }
    const auto elapsed = std::chrono::steady_clock::now() - before;
    // Blocking would take the writer's whole busy timeout (seconds); a loaded machine still
    // flushes in microseconds.
    EXPECT_LT(elapsed, std::chrono::seconds(1));
    // Nothing can have been committed while this connection holds the write lock.
    EXPECT_EQ(other.QueryText("SELECT count(*) FROM settings").ValueOr("?"), "0");

    ASSERT_TRUE(other.Execute("ROLLBACK").IsOk());
    // The lock has to be released first, or the writer would have nothing to wait for but its own
    // timeout.
    store->WaitForWriter();
    // The last of the ten frames must win, whether the flushes were committed one by one or
    // together.
    EXPECT_EQ(other.QueryText("SELECT value FROM settings WHERE key = 'frame'").ValueOr("?"), "9");
}

TEST_F(SettingsFileTest, WriteErrorIsLoggedOnceKeepsValuesAndIsRetriedWithTheNextFlush) {
    auto store = Open();
    // Makes every insert fail with a known message while the file itself stays readable. The store
    // is opened first because the trigger needs its table.
    ExecuteOnFile(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ScopedLogCapture log;
    store->SetInt("first", 1);
    store->FlushAndWait();
    store->SetInt("second", 2);
    store->FlushAndWait();
    // Two flushes failed, yet the error is logged once.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::ERROR);
    EXPECT_NE(log.Lines()[0].text.find("disk full"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(store->GetInt("first"), 1);
    EXPECT_EQ(Connect().QueryText("SELECT count(*) FROM settings").ValueOr("?"), "0");

    ExecuteOnFile("DROP TRIGGER refuse");
    store->SetInt("third", 3);
    // Only "third" is new, but this flush must also carry the two values left over from the failed
    // ones.
    store->FlushAndWait();
    // Closed first, so that the values below can only come from the file.
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("first"), 1);
    EXPECT_EQ(reopened->GetInt("second"), 2);
    EXPECT_EQ(reopened->GetInt("third"), 3);
}

TEST_F(SettingsFileTest, DamagedRowsReadAsDefaultsWithOneLogLineAndTheFileStays) {
    Open()->FlushAndWait();
    // One good row and four bad ones: a kind the store does not know, 2^32, which would become 0
    // if cut to 32 bits, a number stored as text, and text stored as a number.
    ExecuteOnFile(
        "PRAGMA ignore_check_constraints = ON;"
        "INSERT INTO settings VALUES ('good', 'int', 4), ('unknown kind', 'float', 1),"
        " ('out of range', 'int', 4294967296), ('int as text', 'text', 5), ('text as int', 'int', 'x')");
    ScopedLogCapture log;
    auto store = Open();
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->GetInt("good"), 4);
    ASSERT_EQ(log.Lines().size(), 1u);
    for (const char* key : {"'unknown kind'", "'out of range'", "'int as text'", "'text as int'"}) {
        EXPECT_NE(log.Lines()[0].text.find(key), std::string::npos) << log.Lines()[0].text;
    }
    // Bad rows do not condemn the file: nothing was moved aside, and the two companions belong to
    // the store that is still open.
    EXPECT_EQ(m_Folder.Names(),
              (std::vector<std::string>{"settings.db", "settings.db-shm", "settings.db-wal"}));
}

TEST_F(SettingsFileTest, MissingFolderIsAnErrorNamingThePath) {
    ScopedLogCapture log;
    const std::filesystem::path file = m_Folder / "missing" / "settings.db";
    Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenFile(file);
    ASSERT_FALSE(store.IsOk());
    EXPECT_NE(store.ErrorMessage().find(file.string()), std::string::npos) << store.ErrorMessage();
    // A missing folder is the caller's error: it is neither created nor logged, just returned.
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
    EXPECT_TRUE(log.Lines().empty());
}

// ---------------------------------------------------------------------------------------------
// Files that must be moved aside

namespace {

// Eight digits, six digits and an optional counter for a name already taken. The whole name must
// match, so a companion ending in "-wal" is not mistaken for the database.
const std::regex ASIDE_NAME(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)");

// The maker is a plain function pointer, which lets the test compare it with MakeGarbage.
struct DamagedFileCase {
    const char* name;
    // Leaves a damaged settings file (and possibly its companions) at the given path.
    void (*make)(const std::filesystem::path& file);
};

// Without this GoogleTest would print the raw bytes of the struct. It is found because it shares
// the struct's namespace.
void PrintTo(const DamagedFileCase& damage, std::ostream* out) {
    *out << damage.name;
}

// Repeatable bytes that begin 0, 138, 25 and so cannot be taken for an SQLite header. The stray
// log beside them shows whether companions move too.
void MakeGarbage(const std::filesystem::path& file) {
    std::string bytes;
    for (int index = 0; index < 10000; ++index) bytes += static_cast<char>((index * 7919) % 251);
    WriteBytes(file, bytes);
    WriteBytes(std::filesystem::path(file.string() + "-wal"), "not a log either");
}

// A sound database with someone else's table: it must be kept, not adopted or overwritten.
void MakeForeignSchema(const std::filesystem::path& file) {
    Result<SqliteConnection> connection = SqliteConnection::Open(file, SqliteOpenMode::READ_WRITE_CREATE);
    ASSERT_TRUE(connection.IsOk());
    ASSERT_TRUE(connection
                    ->Execute("CREATE TABLE scores(player TEXT, points INTEGER);"
                              "INSERT INTO scores VALUES ('ann', 3)")
                    .IsOk());
}

// Starts from a file the store made itself, so that only the version number is wrong. The
// temporary store is closed at the end of its statement, before the raw connection opens.
void MakeNewerSchemaVersion(const std::filesystem::path& file) {
    SettingsStore::OpenFile(file).Value()->FlushAndWait();
    Result<SqliteConnection> connection = SqliteConnection::Open(file, SqliteOpenMode::READ_WRITE_CREATE);
    ASSERT_TRUE(connection->Execute("PRAGMA user_version = 7").IsOk());
}

// Cuts a real store in the middle of a page. The header at the start survives, so the damage lies
// deeper than a look at the first bytes would show.
void MakeTruncatedMidPage(const std::filesystem::path& file) {
    {
        auto store = std::move(SettingsStore::OpenFile(file)).Value();
        for (int index = 0; index < 400; ++index)
            store->SetString("key " + std::to_string(index), std::string(100, 'v'));
        store->FlushAndWait();
    }  // the last close folds the log back into the file
    const auto size = std::filesystem::file_size(file);
    // 400 values of 100 bytes need about ten pages, so a smaller file would mean the log was not
    // folded back.
    ASSERT_GT(size, 8u * 4096u);
    // Half of a whole number of 4096-byte pages plus 1000 never ends on a page boundary: 40960
    // becomes 21480, five pages and 1000 bytes.
    std::filesystem::resize_file(file, size / 2 + 1000);
}

// SQLite cannot open a folder as a database; the file inside shows that the contents move along
// with it.
void MakeFolderInTheWay(const std::filesystem::path& file) {
    std::filesystem::create_directory(file);
    WriteBytes(file / "inside", "kept");
}

// Every case gets a new folder, so a file moved aside in one cannot satisfy the name search in
// another.
class DamagedFileTest : public ::testing::TestWithParam<DamagedFileCase> {
protected:
    TempFolder m_Folder;
    std::filesystem::path m_File = m_Folder / "settings.db";
};

}  // namespace

TEST_P(DamagedFileTest, IsMovedAsideWithATimestampAndAFreshStoreStarts) {
    GetParam().make(m_File);
    const bool isFile = std::filesystem::is_regular_file(m_File);
    // Read after the damage and before the open, to compare with what is moved aside. A folder has
    // no bytes to read.
    const std::string original = isFile ? ReadBytes(m_File) : "";

    // Starts after the maker has run, so that only the open under test is counted.
    ScopedLogCapture log;
    Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenFile(m_File);
    ASSERT_TRUE(store.IsOk()) << store.ErrorMessage();
    EXPECT_TRUE((*store)->Entries().empty());

    std::string aside;
    for (const std::string& name : m_Folder.Names()) {
        if (std::regex_match(name, ASIDE_NAME)) aside = name;
    }
    ASSERT_FALSE(aside.empty()) << "nothing moved aside";
    const std::filesystem::path asidePath = m_Folder / aside;
    if (isFile) {
        EXPECT_EQ(ReadBytes(asidePath), original);
    } else {
        EXPECT_EQ(ReadBytes(asidePath / "inside"), "kept");
    }
    if (GetParam().make == MakeGarbage) {
        // The damaged file's log goes with it instead of being replayed into the fresh file.
        EXPECT_EQ(ReadBytes(asidePath.string() + "-wal"), "not a log either");
    }

    ASSERT_EQ(log.Lines().size(), 1u);
    // The colon matters: the new name begins with the old path, so the path alone would also match
    // inside it.
    EXPECT_NE(log.Lines()[0].text.find(m_File.string() + ":"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(asidePath.string()), std::string::npos) << log.Lines()[0].text;

    // The fresh store is a working one.
    (*store)->SetInt("after", 1);
    (*store)->FlushAndWait();
    // The new store opens before the assignment destroys the old one, so the value is visible only
    // because the wait above committed it.
    store = SettingsStore::OpenFile(m_File);
    EXPECT_EQ((*store)->GetInt("after"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest,
                         ::testing::Values(DamagedFileCase{"Garbage", MakeGarbage},
                                           DamagedFileCase{"ForeignSchema", MakeForeignSchema},
                                           DamagedFileCase{"NewerSchemaVersion", MakeNewerSchemaVersion},
                                           DamagedFileCase{"TruncatedMidPage", MakeTruncatedMidPage},
                                           DamagedFileCase{"FolderInTheWay", MakeFolderInTheWay}),
                         [](const ::testing::TestParamInfo<DamagedFileCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // case names must have no spaces.
                             return info.param.name;
                         });

TEST_F(SettingsFileTest, TwoDamagedFilesInOneSecondAreBothKept) {
    ScopedLogCapture log;
    for (const char* bytes :
         {"first garbage, long enough to be no database header", "second garbage ..........."}) {
        // Leaves a sound, closed file to overwrite; in the second round this is the fresh one that
        // replaced the first garbage.
        Open().reset();
        WriteBytes(m_File, bytes);
        // Removes any companion left over, so that the garbage stands alone. A missing file is no
        // error here.
        std::filesystem::remove(m_File.string() + "-wal");
        std::filesystem::remove(m_File.string() + "-shm");
        Open().reset();
    }
    std::vector<std::string> contents;
    for (const std::string& name : m_Folder.Names()) {
        if (std::regex_match(name, ASIDE_NAME)) contents.push_back(ReadBytes(m_Folder / name));
    }
    // Sorted so that the check does not depend on which file got which name.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage, long enough to be no database header",
                                                  "second garbage ..........."}));
    // One line for each move; the opens of sound files log nothing.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace keldra::engine
