/*
 * Feeds SDL events and one raised signal to LifecycleEvents and checks when settings are saved and
 * when the runtime is asked to quit. Quit and background listeners each set one value in a
 * SettingsStore whose writer only records in memory. A key in the writer's list therefore shows
 * that its listener ran before the batch was handed over. Finish stands for the end of the main
 * loop.
 */
#include "app/Lifecycle.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"

namespace keldra::app {
namespace {

// Counts the saves a store asks for and keeps the keys of every batch it was handed.
class CountingWriter final : public engine::SettingsWriter {
public:
    explicit CountingWriter(int& saves, std::vector<std::string>& written)
        : m_Saves(&saves), m_Written(&written) {}
    void Submit(engine::SettingsBatch batch) override {
        for (const auto& [key, value] : batch.changes) m_Written->push_back(key);
    }
    // A save is counted here and not in Submit, so a batch nobody waits for adds its keys but
    // leaves the count alone.
    void WaitUntilWritten() override { ++*m_Saves; }

private:
    int* m_Saves;
    std::vector<std::string>* m_Written;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetSettings(
            m_Runtime, std::make_unique<engine::SettingsStore>(
                           engine::SettingValueMap{}, std::make_unique<CountingWriter>(m_Saves, m_Written)));
        // What the game does when told it is going: a last value set by a listener.
        m_Runtime.m_OnQuit.Add([this] { engine::SettingsOf(m_Runtime).SetInt("quitValue", 1); });
        m_Runtime.m_OnBackground.Add([this] { engine::SettingsOf(m_Runtime).SetInt("backgroundValue", 1); });
    }
    static SDL_Event EventOf(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        return event;
    }
    bool Wrote(const std::string& key) const {
        return std::find(m_Written.begin(), m_Written.end(), key) != m_Written.end();
    }

    engine::Runtime m_Runtime;
    int m_Saves = 0;
    std::vector<std::string> m_Written;
};

TEST_F(LifecycleTest, EachEventSavesOnceAfterItsListenersRan) {
    struct Row {
        const char* name;
        Uint32 type;
        bool quits;
        int savesAtTheEvent;  // before the loop ends
        const char* savedKey;
    };
    const std::vector<Row> rows = {
        {"quit", SDL_QUIT, true, 0, "quitValue"},
        {"terminating", SDL_APP_TERMINATING, true, 1, "quitValue"},
        {"will enter background", SDL_APP_WILLENTERBACKGROUND, false, 1, "backgroundValue"},
        {"did enter background", SDL_APP_DIDENTERBACKGROUND, false, 1, "backgroundValue"},
        {"key press", SDL_KEYDOWN, false, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new runtime for each row keeps one event's quit request and counts out of the next.
        engine::Runtime runtime;
        int saves = 0;
        std::vector<std::string> written;
        engine::SetSettings(runtime,
                            std::make_unique<engine::SettingsStore>(
                                engine::SettingValueMap{}, std::make_unique<CountingWriter>(saves, written)));
        runtime.m_OnQuit.Add([&runtime] { engine::SettingsOf(runtime).SetInt("quitValue", 1); });
        runtime.m_OnBackground.Add([&runtime] { engine::SettingsOf(runtime).SetInt("backgroundValue", 1); });

        LifecycleEvents lifecycle(runtime);
        lifecycle.Handle(EventOf(row.type));
        EXPECT_EQ(runtime.IsQuitRequested(), row.quits);
        EXPECT_EQ(saves, row.savesAtTheEvent);
        // The key press row has a null key, which must not be compared with a std::string; its
        // count of 0 keeps it out.
        if (row.savesAtTheEvent > 0) {
            EXPECT_NE(std::find(written.begin(), written.end(), row.savedKey), written.end());
        }
        // The loop ends: a quit is saved once in all, whether the event saved already or not.
        lifecycle.Finish();
        // Terminating has already made the quit save, so 1 + 0 = 1. A background save does not
        // replace it, so 1 + 1 = 2, and a key press gives 0 + 1 = 1.
        EXPECT_EQ(saves, row.savesAtTheEvent + (row.type == SDL_APP_TERMINATING ? 0 : 1));
        // This holds for the key press row too, so Finish runs the quit listeners even when no
        // quit was requested.
        EXPECT_NE(std::find(written.begin(), written.end(), "quitValue"), written.end());
    }
}

TEST_F(LifecycleTest, GoingToTheBackgroundTwiceSavesTwiceAndQuittingThenSavesOnceMore) {
    LifecycleEvents lifecycle(m_Runtime);
    lifecycle.Handle(EventOf(SDL_APP_WILLENTERBACKGROUND));
    lifecycle.Handle(EventOf(SDL_APP_DIDENTERBACKGROUND));
    EXPECT_EQ(m_Saves, 2);
    lifecycle.Handle(EventOf(SDL_QUIT));
    lifecycle.Finish();
    // The first Finish takes the count from 2 to 3; a repeated one must add nothing.
    lifecycle.Finish();
    EXPECT_EQ(m_Saves, 3);
    EXPECT_TRUE(Wrote("backgroundValue"));
    EXPECT_TRUE(Wrote("quitValue"));
}

TEST_F(LifecycleTest, AQuitSignalAsksTheRuntimeToQuitAtTheNextCheck) {
    // The signal flag belongs to the process, not to `lifecycle`, so it is cleared before the test
    // and again at its end.
    ResetQuitSignal();
    LifecycleEvents lifecycle(m_Runtime);
    lifecycle.CheckSignals();
    EXPECT_FALSE(m_Runtime.IsQuitRequested());
    // The handler is installed in this process only for the length of the test.
    struct sigaction previousTerm {
    }, previousInterrupt{};
    // With a null new action, sigaction only reads the current handler, which is put back below.
    sigaction(SIGTERM, nullptr, &previousTerm);
    sigaction(SIGINT, nullptr, &previousInterrupt);
    InstallQuitSignals();
    // raise returns after the handler has run, so the flag can be checked at once. Under the
    // default action SIGTERM would end the test process.
    std::raise(SIGTERM);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGINT, &previousInterrupt, nullptr);
    EXPECT_TRUE(IsQuitSignalled());
    lifecycle.CheckSignals();
    EXPECT_TRUE(m_Runtime.IsQuitRequested());
    EXPECT_EQ(m_Saves, 0) << "the save comes with the quit, after the frame";
    ResetQuitSignal();
}

}  // namespace
}  // namespace keldra::app
