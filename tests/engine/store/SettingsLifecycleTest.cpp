/*
 * Feeds SDL events to SaveSettingsAtLifecycleEvent and looks through a second, read-only SQLite
 * connection to see which of them put the store's latest change into the file. One table of events
 * runs over one store and one database, so each row starts from what the row before it left on
 * disk.
 */
#include "engine/store/SettingsLifecycle.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteConnection.h"

namespace keldra::engine {

TEST(SettingsLifecycleTest, QuitAndGoingToTheBackgroundSaveBeforeReturning) {
    struct Row {
        const char* name;
        Uint32 type;
        bool saves;
    };
    const std::vector<Row> rows = {
        {"quit", SDL_QUIT, true},
        {"terminating", SDL_APP_TERMINATING, true},
        {"will enter background", SDL_APP_WILLENTERBACKGROUND, true},
        {"did enter background", SDL_APP_DIDENTERBACKGROUND, true},
        {"did enter foreground", SDL_APP_DIDENTERFOREGROUND, false},
        {"key press", SDL_KEYDOWN, false},
    };
    testing_support::TempFolder folder;
    const auto file = folder / "settings.db";
    auto store = std::move(SettingsStore::OpenFile(file)).Value();
    Result<SqliteConnection> reader = SqliteConnection::Open(file, SqliteOpenMode::READ_ONLY);
    ASSERT_TRUE(reader.IsOk());
    int32_t value = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before =
            reader->QueryText("SELECT value FROM settings WHERE key = 'coins'").Value();
        // A new number for each row, so a value left by an earlier save cannot pass for this one.
        store->SetInt("coins", ++value);
        SDL_Event event{};
        event.type = row.type;
        EXPECT_EQ(SaveSettingsAtLifecycleEvent(*store, event), row.saves);
        // Read right after the call: a save moment has to be on disk already, not on its way.
        const std::string after = reader->QueryText("SELECT value FROM settings WHERE key = 'coins'").Value();
        EXPECT_EQ(after, row.saves ? std::to_string(value) : before);
        // Puts the skipped change on disk before the next row reads it: the foreground row expects
        // 4 and then flushes its 5, so the key press row expects 5, not 6.
        if (!row.saves) store->FlushAndWait();
    }
}

}  // namespace keldra::engine
