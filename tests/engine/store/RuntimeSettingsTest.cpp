/*
 * Checks which settings store a Runtime hands out and when it is saved: a default one until
 * SetSettings replaces it, then a save on quit and on background. The store owns its writer, so
 * the batches and the wait count live in the test body, where they can still be read.
 */
#include "engine/store/RuntimeSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"

namespace keldra::engine {

namespace {

class RecordingWriter final : public SettingsWriter {
public:
    RecordingWriter(std::vector<SettingsBatch>& batches, int& waits) : m_Batches(batches), m_Waits(waits) {}
    void Submit(SettingsBatch batch) override { m_Batches.push_back(std::move(batch)); }
    void WaitUntilWritten() override { ++m_Waits; }

private:
    std::vector<SettingsBatch>& m_Batches;
    int& m_Waits;
};

}  // namespace

TEST(RuntimeSettingsTest, OneStoreInMemoryUntilTheAppGivesItsOwnWhichIsSavedAtQuitAndBackground) {
    Runtime runtime;
    SettingsStore& first = SettingsOf(runtime);
    first.SetInt("coins", 3);
    EXPECT_EQ(&SettingsOf(runtime), &first);
    EXPECT_EQ(SettingsOf(runtime).GetInt("coins"), 3);

    std::vector<SettingsBatch> batches;
    int waits = 0;
    SetSettings(runtime, std::make_unique<SettingsStore>(SettingValueMap{{"stored", 1}},
                                                         std::make_unique<RecordingWriter>(batches, waits)));
    EXPECT_FALSE(SettingsOf(runtime).HasKey("coins"));
    EXPECT_EQ(SettingsOf(runtime).GetInt("stored"), 1);

    // Quit handlers run before the quit save, so a value set in one must be in the batch.
    runtime.m_OnQuit.Add([&runtime] { SettingsOf(runtime).SetInt("quitValue", 1); });
    runtime.NotifyQuit();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_TRUE(batches[0].changes.contains("quitValue"));
    EXPECT_EQ(waits, 1);
    // Nothing changed since quit, yet background waits for the writer again.
    runtime.NotifyBackground();
    EXPECT_EQ(waits, 2);
}

}  // namespace keldra::engine
