/*
 * Checks how SettingsStore keeps settings in an SQLite file: values survive reopening, flushes are
 * written in the background, failed writes are retried, and a file it cannot use is either moved
 * aside or left in place while the game plays from memory. The tests drive the store through its
 * public calls, then look at the outcome from outside: through a second connection, the raw bytes,
 * the names in the folder and the captured log. Only flushed changes outlive a store, so tests
 * flush before they close and reopen. Permission tests do their opening in an unprivileged process
 * and bring the findings back as text notes.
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
using testing_support::RunUnprivileged;
using testing_support::ScopedPermissions;
using testing_support::TempFolder;
using testing_support::WriteBytes;

class SettingsFileTest : public ::testing::Test {
protected:
    // A failed open fails the test but still gives back a store, in memory, so callers can use the
    // pointer without a check.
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

    // The connection closes on return, so it holds no lock when the store writes next. Returning
    // void is what allows ASSERT_TRUE in here.
    void ExecuteOnFile(const std::string& sql) {
        SqliteConnection connection = Connect();
        const Status status = connection.Execute(sql);
        ASSERT_TRUE(status.IsOk()) << status.ErrorMessage();
    }

    TempFolder m_Folder;
    // Built from m_Folder, which must therefore stay declared above it.
    std::filesystem::path m_File = m_Folder / "settings.db";
};

}  // namespace

TEST_F(SettingsFileTest, ValuesSurviveReopeningAfterSetDeleteAndDeleteAll) {
    ScopedLogCapture log;
    // Exactly at the limit, so the longest permitted text must survive the round trip.
    const std::string longestText(SettingsStore::MAX_TEXT_BYTES, 'x');
    std::vector<SettingsStore::Entry> written;
    {
        auto store = Open();
        store->SetInt("lowest", INT32_MIN);
        store->SetInt("highest", INT32_MAX);
        store->SetString("empty", "");
        store->SetString("lines", "one\ntwo\tthree\\");
        // The length is passed because the text holds a zero byte: built from the literal alone,
        // the string would end after "a".
        store->SetString("zero byte", std::string("a\0b", 3));
        store->SetString("utf8 \xc3\xa9", "caf\xc3\xa9");
        store->SetString("longest", longestText);
        // An empty key with the value 0 is a real entry, not a missing one.
        store->SetInt("", 0);
        store->SetString("kind change", "text first");
        // The key changes from text to int within one batch, and only the later kind may come
        // back.
        store->SetInt("kind change", 9);
        store->FlushAndWait();
        written = store->Entries();
    }
    {
        auto store = Open();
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
    // The order inside the batch counts: if the deletion were applied after the set, "after" would
    // be gone too and the size would be 0.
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
        // Destruction finishes what was flushed but does not flush by itself, so this value is
        // lost.
        store->SetInt("unflushed", 2);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("flushed"), 1);
    EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST_F(SettingsFileTest, FlushReturnsAtOnceWhileTheFileIsLockedAndCommitsLater) {
    auto store = Open();
    SqliteConnection other = Connect();
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE").IsOk());  // holds the write lock like a stalled disk

    const auto before = std::chrono::steady_clock::now();
    // Ten flushes pile up behind one held lock, and none may wait for an earlier one to be
    // written.
    for (int frame = 0; frame < 10; ++frame) {
        store->SetInt("frame", frame);
        store->Flush();
    }
    const auto elapsed = std::chrono::steady_clock::now() - before;
    // Blocking would take the writer's whole busy timeout (seconds); a loaded machine still
    // flushes in microseconds.
    EXPECT_LT(elapsed, std::chrono::seconds(1));
    // Proves that the lock did its work: the flushes returned quickly although no row had reached
    // the table.
    EXPECT_EQ(other.QueryText("SELECT count(*) FROM settings").ValueOr("?"), "0");

    ASSERT_TRUE(other.Execute("ROLLBACK").IsOk());
    // With the lock released, the writer can commit what it was already given. No new flush is
    // needed, and the last frame's value, 9, is the one that stays.
    store->WaitForWriter();
    EXPECT_EQ(other.QueryText("SELECT value FROM settings WHERE key = 'frame'").ValueOr("?"), "9");
}

TEST_F(SettingsFileTest, WriteErrorIsLoggedOnceKeepsValuesAndIsRetriedWithTheNextFlush) {
    auto store = Open();
    // The trigger makes every insert fail while the file stays readable. Its text becomes SQLite's
    // error message, which the log line must carry.
    ExecuteOnFile(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ScopedLogCapture log;
    store->SetInt("first", 1);
    store->FlushAndWait();
    store->SetInt("second", 2);
    store->FlushAndWait();
    // Two flushes failed but only one line was logged: a lasting error is not repeated for each
    // flush.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::ERROR);
    EXPECT_NE(log.Lines()[0].text.find("disk full"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(store->GetInt("first"), 1);
    EXPECT_EQ(Connect().QueryText("SELECT count(*) FROM settings").ValueOr("?"), "0");

    ExecuteOnFile("DROP TRIGGER refuse");
    // This flush must carry "first" and "second" as well, because the changes of a failed batch
    // are kept until one succeeds.
    store->SetInt("third", 3);
    store->FlushAndWait();
    // Closed first, so the values read below can only come from the file.
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("first"), 1);
    EXPECT_EQ(reopened->GetInt("second"), 2);
    EXPECT_EQ(reopened->GetInt("third"), 3);
}

TEST_F(SettingsFileTest, DamagedRowsReadAsDefaultsWithOneLogLineAndTheFileStays) {
    // Opening creates the table, which the hand-written inserts need.
    Open()->FlushAndWait();
    // 4294967296 is 2 to the power of 32: cut down to 32 bits it would become a believable 0, so
    // the range has to be checked before the value is narrowed. The overlong text further down is
    // twice MAX_TEXT_BYTES, since hex writes two digits for each byte.
    ExecuteOnFile(
        "PRAGMA ignore_check_constraints = ON;"
        "INSERT INTO settings VALUES ('good', 'int', 4), ('unknown kind', 'float', 1),"
        " ('out of range', 'int', 4294967296), ('int as text', 'text', 5), ('text as int', 'int', 'x'),"
        " ('zz after the long one', 'int', 6)");
    // Longer than any row the game reads: SQLite itself refuses to hand it over.
    ExecuteOnFile("INSERT INTO settings VALUES ('too long', 'text', hex(zeroblob(" +
                  std::to_string(SettingsStore::MAX_TEXT_BYTES) + ")))");
    ScopedLogCapture log;
    auto store = Open();
    // Two of the seven rows are sound. The "zz" key sorts after "too long", so finding it shows
    // that loading goes on past a row SQLite refuses to return.
    ASSERT_EQ(store->Entries().size(), 2u);
    EXPECT_EQ(store->GetInt("good"), 4);
    EXPECT_EQ(store->GetInt("zz after the long one"), 6);
    ASSERT_EQ(log.Lines().size(), 1u);
    for (const char* key :
         {"'unknown kind'", "'out of range'", "'int as text'", "'text as int'", "'too long'"}) {
        EXPECT_NE(log.Lines()[0].text.find(key), std::string::npos) << log.Lines()[0].text;
    }
    // No name with "damaged" in it: bad rows alone do not get the file moved aside. The -shm and
    // -wal companions are there because the store is still open.
    EXPECT_EQ(m_Folder.Names(),
              (std::vector<std::string>{"settings.db", "settings.db-shm", "settings.db-wal"}));
}

TEST_F(SettingsFileTest, MissingFolderIsAnErrorNamingThePath) {
    ScopedLogCapture log;
    const std::filesystem::path file = m_Folder / "missing" / "settings.db";
    Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenFile(file);
    // The failure is reported through the Result alone: nothing is logged and the missing folder
    // is not created.
    ASSERT_FALSE(store.IsOk());
    EXPECT_NE(store.ErrorMessage().find(file.string()), std::string::npos) << store.ErrorMessage();
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
    EXPECT_TRUE(log.Lines().empty());
}

// ---------------------------------------------------------------------------------------------
// Files that must be moved aside

namespace {

// The optional number at the end keeps names apart when two files are moved within one second. The
// whole name must match, so a moved "-wal" companion is not mistaken for the database.
const std::regex ASIDE_NAME(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)");

// The maker is a plain function pointer because the test compares it with MakeGarbage to pick out
// the case that has a log.
struct DamagedFileCase {
    const char* name;
    // Leaves a damaged settings file (and possibly its companions) at the given path.
    void (*make)(const std::filesystem::path& file);
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the
// struct's bytes.
void PrintTo(const DamagedFileCase& damage, std::ostream* out) {
    *out << damage.name;
}

void MakeGarbage(const std::filesystem::path& file) {
    std::string bytes;
    // The same bytes on every run, starting 0, 138, 25, so there is no SQLite header at the front.
    for (int index = 0; index < 10000; ++index) bytes += static_cast<char>((index * 7919) % 251);
    WriteBytes(file, bytes);
    WriteBytes(std::filesystem::path(file.string() + "-wal"), "not a log either");
}

// A sound database with a table the store does not know: nothing is corrupt, yet it must not be
// used or overwritten.
void MakeForeignSchema(const std::filesystem::path& file) {
    Result<SqliteConnection> connection = SqliteConnection::Open(file, SqliteOpenMode::READ_WRITE_CREATE);
    ASSERT_TRUE(connection.IsOk());
    ASSERT_TRUE(connection
                    ->Execute("CREATE TABLE scores(player TEXT, points INTEGER);"
                              "INSERT INTO scores VALUES ('ann', 3)")
                    .IsOk());
}

void MakeNewerSchemaVersion(const std::filesystem::path& file) {
    // Gives the file the store's own table, so that the version number is all that differs. The
    // temporary store is closed at the end of this statement, before the second connection opens.
    SettingsStore::OpenFile(file).Value()->FlushAndWait();
    Result<SqliteConnection> connection = SqliteConnection::Open(file, SqliteOpenMode::READ_WRITE_CREATE);
    ASSERT_TRUE(connection->Execute("PRAGMA user_version = 7").IsOk());
}

void MakeTruncatedMidPage(const std::filesystem::path& file) {
    {
        auto store = std::move(SettingsStore::OpenFile(file)).Value();
        // About 40,000 bytes of text, enough to pass the size check of eight 4096-byte pages
        // below.
        for (int index = 0; index < 400; ++index)
            store->SetString("key " + std::to_string(index), std::string(100, 'v'));
        store->FlushAndWait();
    }  // the last close folds the log back into the file
    const auto size = std::filesystem::file_size(file);
    ASSERT_GT(size, 8u * 4096u);
    // The extra 1000 bytes put the cut inside a page: a file of 40960 bytes shrinks to 21480,
    // which is five pages and 1000 bytes. The header survives, so the damage is not visible from
    // the first bytes.
    std::filesystem::resize_file(file, size / 2 + 1000);
}

// The file inside shows later that the folder was moved whole and not emptied or replaced.
void MakeFolderInTheWay(const std::filesystem::path& file) {
    std::filesystem::create_directory(file);
    WriteBytes(file / "inside", "kept");
}

class DamagedFileTest : public ::testing::TestWithParam<DamagedFileCase> {
protected:
    TempFolder m_Folder;
    std::filesystem::path m_File = m_Folder / "settings.db";
};

}  // namespace

TEST_P(DamagedFileTest, IsMovedAsideWithATimestampAndAFreshStoreStarts) {
    GetParam().make(m_File);
    // A folder has no bytes to compare, so that case is checked through the file inside it.
    const bool isFile = std::filesystem::is_regular_file(m_File);
    const std::string original = isFile ? ReadBytes(m_File) : "";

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
        // Opening a database can write to it, so the moved file is compared with the bytes read
        // before the open.
        EXPECT_EQ(ReadBytes(asidePath), original);
    } else {
        EXPECT_EQ(ReadBytes(asidePath / "inside"), "kept");
    }
    if (GetParam().make == MakeGarbage) {
        // The damaged file's log goes with it instead of being replayed into the fresh file.
        EXPECT_EQ(ReadBytes(asidePath.string() + "-wal"), "not a log either");
    }

    ASSERT_EQ(log.Lines().size(), 1u);
    // The colon matters: the new path begins with the old one, so without it the new path alone
    // would satisfy this check.
    EXPECT_NE(log.Lines()[0].text.find(m_File.string() + ":"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(asidePath.string()), std::string::npos) << log.Lines()[0].text;

    // The fresh store is a working one.
    (*store)->SetInt("after", 1);
    (*store)->FlushAndWait();
    // The new store opens before the assignment destroys the old one, so both are briefly open on
    // the file. The value is found because the flush has already committed it.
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
                             // GoogleTest makes this part of the test's name, so a case name may
                             // hold letters, digits and underscores but no spaces.
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// Saves the game may read but not write

namespace {

namespace fs = std::filesystem;

constexpr fs::perms READ_ONLY = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// The execute bits let a process reach files inside the folder. Without them the save could not
// even be read, and the cases would test something else.
constexpr fs::perms READ_ONLY_FOLDER =
    READ_ONLY | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

struct UnwritableCase {
    const char* name;
    fs::perms folder;
    fs::perms file;
    // As a file written with the rollback journal is: opening it asks to switch to the log.
    bool isRollbackJournal = false;
};

void PrintTo(const UnwritableCase& unwritable, std::ostream* out) {
    *out << unwritable.name;
}

class UnwritableSaveTest : public ::testing::TestWithParam<UnwritableCase> {
protected:
    TempFolder m_Folder;
    fs::path m_File = m_Folder / "settings.db";
};

// What an open saw, for a run in another process: the outcome, the values, the log lines.
void NoteOpen(const fs::path& file, std::vector<std::string>& notes) {
    ScopedLogCapture log;
    {
        Result<std::unique_ptr<SettingsStore>> store = SettingsStore::OpenFile(file);
        // An error leaves a single note, so the count check in the test fails and prints the
        // message.
        if (!store) {
            notes.push_back("error: " + store.ErrorMessage());
            return;
        }
        notes.push_back("level " + std::to_string((*store)->GetInt("level")));
        notes.push_back("name " + (*store)->GetString("name"));
        // Progress made in this run stays in memory and costs no further log lines.
        (*store)->SetInt("level", 13);
        (*store)->FlushAndWait();
        notes.push_back("level " + std::to_string((*store)->GetInt("level")));
    }
    // Read after the store is closed, so lines logged during closing count too.
    for (const ScopedLogCapture::Line& line : log.Lines()) notes.push_back("log: " + line.text);
}

}  // namespace

TEST_P(UnwritableSaveTest, SoundSaveIsKeptUntouchedAndPlayedFromMemoryWithOneWarning) {
    {
        auto store = std::move(SettingsStore::OpenFile(m_File)).Value();
        store->SetInt("level", 12);
        store->SetString("name", "ann");
        store->FlushAndWait();
    }
    if (GetParam().isRollbackJournal) {
        Result<SqliteConnection> connection =
            SqliteConnection::Open(m_File, SqliteOpenMode::READ_WRITE_CREATE);
        ASSERT_EQ(connection->QueryText("PRAGMA journal_mode = DELETE").ValueOr("?"), "delete");
    }
    const std::string saved = ReadBytes(m_File);
    const std::vector<std::string> namesBefore = m_Folder.Names();
    // Restricted only after the bytes and names are noted. Both objects are locals and end before
    // the fixture's folder is cleaned up.
    ScopedPermissions file(m_File, GetParam().file);
    ScopedPermissions folder(m_Folder.Path(), GetParam().folder);

    // Root passes permission checks whatever the bits say, so the open must run without privileges
    // to meet the refusal.
    const std::vector<std::string> notes = RunUnprivileged([&](auto& into) { NoteOpen(m_File, into); });

    // Three values plus exactly one log line; a second warning would make five.
    ASSERT_EQ(notes.size(), 4u) << ::testing::PrintToString(notes);
    EXPECT_EQ(notes[0], "level 12");
    EXPECT_EQ(notes[1], "name ann");
    EXPECT_EQ(notes[2], "level 13");
    EXPECT_NE(notes[3].find(m_File.string()), std::string::npos) << notes[3];
    EXPECT_NE(notes[3].find("will not be saved"), std::string::npos) << notes[3];
    EXPECT_EQ(notes[3].find("damaged"), std::string::npos) << notes[3];
    EXPECT_EQ(ReadBytes(m_File), saved);
    // In a writable folder even a read-only file can be renamed, so the store must refrain from
    // moving a sound save aside.
    for (const std::string& name : m_Folder.Names()) {
        EXPECT_FALSE(std::regex_match(name, ASIDE_NAME)) << name;
    }
    // The names are compared only where the folder is read-only. In a writable one SQLite may
    // leave its companions beside the save.
    if ((GetParam().folder & fs::perms::others_write) == fs::perms::none) {
        EXPECT_EQ(m_Folder.Names(), namesBefore);
    }
}

// Saving is blocked by the file, by the folder or by both. With only the folder read-only the file
// itself could be written, but SQLite cannot create its log beside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableSaveTest,
    ::testing::Values(UnwritableCase{"ReadOnlyFile", fs::perms::all, READ_ONLY},
                      UnwritableCase{"ReadOnlyFileWithRollbackJournal", fs::perms::all, READ_ONLY, true},
                      UnwritableCase{"ReadOnlyFolder", READ_ONLY_FOLDER, fs::perms::all},
                      UnwritableCase{"ReadOnlyFolderAndFile", READ_ONLY_FOLDER, READ_ONLY}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

TEST_F(SettingsFileTest, FolderThatCannotBeWrittenGivesAnInMemoryStoreWithOneWarning) {
    ScopedPermissions folder(m_Folder.Path(), READ_ONLY_FOLDER);
    const std::vector<std::string> notes = RunUnprivileged([&](std::vector<std::string>& into) {
        ScopedLogCapture log;
        // There is no save to read here, unlike in the cases above, so the store starts empty in
        // memory and must still return what is set.
        std::unique_ptr<SettingsStore> store = SettingsStore::OpenFileOrInMemory(m_File);
        store->SetInt("level", 2);
        store->FlushAndWait();
        into.push_back("level " + std::to_string(store->GetInt("level")));
        for (const ScopedLogCapture::Line& line : log.Lines()) into.push_back("log: " + line.text);
    });
    ASSERT_EQ(notes.size(), 2u) << ::testing::PrintToString(notes);
    EXPECT_EQ(notes[0], "level 2");
    EXPECT_NE(notes[1].find(m_File.string()), std::string::npos) << notes[1];
    EXPECT_NE(notes[1].find("will not be saved"), std::string::npos) << notes[1];
    EXPECT_NE(notes[1].find("cannot be written (Permission denied)"), std::string::npos) << notes[1];
    EXPECT_TRUE(m_Folder.Names().empty());
}

TEST_F(SettingsFileTest, TwoDamagedFilesInOneSecondAreBothKept) {
    ScopedLogCapture log;
    for (const char* bytes :
         {"first garbage, long enough to be no database header", "second garbage ..........."}) {
        // Leaves a sound save in place, so each round damages a file that worked before.
        Open().reset();
        WriteBytes(m_File, bytes);
        // A leftover log could bring the old content back over the garbage. Removing a file that
        // is not there is no error.
        std::filesystem::remove(m_File.string() + "-wal");
        std::filesystem::remove(m_File.string() + "-shm");
        Open().reset();
    }
    std::vector<std::string> contents;
    for (const std::string& name : m_Folder.Names()) {
        if (std::regex_match(name, ASIDE_NAME)) contents.push_back(ReadBytes(m_Folder / name));
    }
    // Sorted by content, so the check does not depend on which name each file was given.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage, long enough to be no database header",
                                                  "second garbage ..........."}));
    // One line for each file moved, and none for the opens that found a sound save.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace keldra::engine
