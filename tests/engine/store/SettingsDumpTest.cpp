/*
 * Checks DumpSettings, which prints a settings file as one line per key, with key, kind and value
 * parted by tabs, and reports failure through a Status. Each test builds a file in its own
 * temporary folder, through a store, raw SQL or raw bytes, and dumps it into a string stream. The
 * tests after the first also check that the dump left the folder as it was.
 */
#include "engine/store/SettingsDump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "StoreTestSupport.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteConnection.h"

namespace keldra::engine {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

TEST(SettingsDumpTest, PrintsEveryKeySortedWithItsKindAndEscapedValue) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    auto store = std::move(SettingsStore::OpenFile(file)).Value();
    store->SetInt("level", -12);
    store->SetString("name", "two\nlines\tand a \\ and \x01");
    store->SetString("empty", "");
    // Keys need escaping as much as values do: printed raw, this one would break into two lines,
    // and the second would look like an entry named "line" of kind int.
    store->SetInt("fake\nline\tint", 1);
    store->SetString("caf\xc3\xa9", "\xc3\xa9t\xc3\xa9");
    // Still open: the values sit in the write-ahead log and the dump must see them there.
    store->FlushAndWait();
    {
        // The table's constraints would refuse an int row that holds text, so they are switched
        // off, for this connection only. The block closes the connection before the dump.
        Result<SqliteConnection> connection = SqliteConnection::Open(file, SqliteOpenMode::READ_WRITE_CREATE);
        ASSERT_TRUE(connection
                        ->Execute("PRAGMA ignore_check_constraints = ON;"
                                  "INSERT INTO settings VALUES ('broken', 'int', 'x')")
                        .IsOk());
    }

    std::ostringstream out;
    const Status status = DumpSettings(file, out);
    ASSERT_TRUE(status.IsOk()) << status.ErrorMessage();
    // Lines are sorted by key: "broken" was inserted last and comes first. A row whose value does
    // not fit its kind is shown with both raw parts and does not fail the dump.
    EXPECT_EQ(out.str(),
              "broken\tdamaged\tkind=int,value=x\n"
              "caf\xc3\xa9\ttext\t\xc3\xa9t\xc3\xa9\n"
              "empty\ttext\t\n"
              "fake\\nline\\tint\tint\t1\n"
              "level\tint\t-12\n"
              "name\ttext\ttwo\\nlines\\tand a \\\\ and \\x01\n");
}

// A dump must leave a save exactly as it found it, also when the game is not running.
TEST(SettingsDumpTest, ClosedSaveIsReadWithoutAnyFileMadeBesideIt) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    {
        auto store = std::move(SettingsStore::OpenFile(file)).Value();
        store->SetInt("level", 3);
        store->FlushAndWait();
    }
    // Closing the store folded the log into the file and removed the companions, so any extra name
    // later comes from the dump.
    ASSERT_EQ(folder.Names(), std::vector<std::string>{"settings.db"});
    const std::string saved = ReadBytes(file);
    std::ostringstream out;
    const Status status = DumpSettings(file, out);
    ASSERT_TRUE(status.IsOk()) << status.ErrorMessage();
    EXPECT_EQ(out.str(), "level\tint\t3\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.db"});
    EXPECT_EQ(ReadBytes(file), saved);
}

TEST(SettingsDumpTest, MissingFileIsAnErrorNamingItAndIsNotCreated) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    std::ostringstream out;
    const Status status = DumpSettings(file, out);
    ASSERT_FALSE(status.IsOk());
    EXPECT_NE(status.ErrorMessage().find(file.string()), std::string::npos) << status.ErrorMessage();
    // An open that may create files would leave an empty database here and pass for an empty save.
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_TRUE(out.str().empty());
}

TEST(SettingsDumpTest, DamagedFileIsAnErrorAndStaysUntouched) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    const std::string garbage(5000, '\x5a');
    WriteBytes(file, garbage);
    std::ostringstream out;
    const Status status = DumpSettings(file, out);
    ASSERT_FALSE(status.IsOk());
    EXPECT_NE(status.ErrorMessage().find(file.string()), std::string::npos) << status.ErrorMessage();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.db"});
    EXPECT_EQ(ReadBytes(file), garbage);
}

// The game starts a new save on such files, so the dump shows one: no lines, and the file stays.
TEST(SettingsDumpTest, FileWithoutTheTablePrintsAnEmptySave) {
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"EmptyFile", [](const std::filesystem::path& file) { WriteBytes(file, ""); }},
        {"DatabaseWithoutTables",
         [](const std::filesystem::path& file) {
             Result<SqliteConnection> connection =
                 SqliteConnection::Open(file, SqliteOpenMode::READ_WRITE_CREATE);
             // SQLite writes nothing until the first change, so a table is made and dropped to get
             // a file with a real header but no tables.
             ASSERT_TRUE(connection->Execute("CREATE TABLE gone(x); DROP TABLE gone").IsOk());
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const auto file = folder / "settings.db";
        make(file);
        const std::string before = ReadBytes(file);
        std::ostringstream out;
        const Status status = DumpSettings(file, out);
        EXPECT_TRUE(status.IsOk()) << status.ErrorMessage();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.db"});
        EXPECT_EQ(ReadBytes(file), before);
    }
}

}  // namespace keldra::engine
