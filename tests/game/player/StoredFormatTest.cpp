// The stored keys are the save's file format: a save written by an earlier build must load into
// this one. So every key is spelt out here as text, with its kind and its default, instead of
// being taken from the code's constants: renaming a key in the code fails these tests.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <variant>

#include "engine/platform/BinaryList.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace keldra::testing {
namespace {

using engine::SettingKind;

std::string States(PlayerHarness& test, E_SKIN_TYPE skinType) {
    std::string text;
    for (int32_t state : test.States(skinType)) text += (text.empty() ? "" : " ") + std::to_string(state);
    return text;
}

std::string Flag(bool isSet) {
    return isSet ? "true" : "false";
}

struct StoredKey {
    std::string_view key;
    SettingKind kind;
    // What the record holds for the key on an empty store, and after `sample` was stored under it.
    std::string expectedDefault;
    StoredValue sample;
    std::string expectedSample;
    std::function<std::string(PlayerHarness&)> read;
};

// The catalogue of the harness has 5 ball, 4 theme and 3 wall skins.
const StoredKey STORED_KEYS[] = {
    {"USER_UNIQUE_RANDOM", SettingKind::INT, "drawn", 4242, "4242",
     [](PlayerHarness& test) {
         const int32_t number = test.User().GetUserUniqueRandom();
         return number == 4242 ? "4242" : number >= 0 ? "drawn" : "missing";
     }},
    {"BuildNum", SettingKind::INT, "this build", 150, "an earlier build",
     [](PlayerHarness& test) { return test.User().IsNewUser() ? "this build" : "an earlier build"; }},
    {"CurrentStage", SettingKind::INT, "1", 12, "12",
     [](PlayerHarness& test) { return std::to_string(test.User().GetCurrentLevel()); }},
    {"UserCoin", SettingKind::INT, "0", 350, "350",
     [](PlayerHarness& test) { return std::to_string(test.User().GetUserCoin()); }},
    {"SELECTED_BALL_SKIN_INDEX", SettingKind::INT, "0", 3, "3",
     [](PlayerHarness& test) { return std::to_string(test.User().GetSelectedSkinIndex(E_SKIN_TYPE::BALL)); }},
    {"SELECTED_THEME_SKIN_INDEX", SettingKind::INT, "0", 2, "2",
     [](PlayerHarness& test) {
         return std::to_string(test.User().GetSelectedSkinIndex(E_SKIN_TYPE::THEME));
     }},
    {"SELECTED_WALL_SKIN_INDEX", SettingKind::INT, "0", 1, "1",
     [](PlayerHarness& test) { return std::to_string(test.User().GetSelectedSkinIndex(E_SKIN_TYPE::WALL)); }},
    {"RELEASED_BALL_SKIN_LIST", SettingKind::TEXT, "2 0 0 0 0", engine::EncodeInt32List({2, 1, 0, 2}),
     "2 1 0 2 0", [](PlayerHarness& test) { return States(test, E_SKIN_TYPE::BALL); }},
    {"RELEASED_THEME_SKIN_LIST", SettingKind::TEXT, "2 0 0 0", engine::EncodeInt32List({2, 2}), "2 2 0 0",
     [](PlayerHarness& test) { return States(test, E_SKIN_TYPE::THEME); }},
    {"RELEASED_WALL_SKIN_LIST", SettingKind::TEXT, "2 0 0", engine::EncodeInt32List({2, 0, 1}), "2 0 1",
     [](PlayerHarness& test) { return States(test, E_SKIN_TYPE::WALL); }},
    {"RESULT_PRESENT_PROGRESS", SettingKind::INT, "0", 40, "40",
     [](PlayerHarness& test) { return std::to_string(test.User().GetResultPresentProgress()); }},
    {"LAST_LOGIN_DATE", SettingKind::TEXT, "01/01/0001 00:00:00", "03/10/2026 08:00:00",
     "03/10/2026 08:00:00", [](PlayerHarness& test) { return test.User().GetLastLoginDate().ToString(); }},
    {"MISSION_LEVEL_CLEAR_COUNT", SettingKind::INT, "0", 3, "3",
     [](PlayerHarness& test) { return std::to_string(test.Missions().GetMissionStageClearCount()); }},
    {"MISSION_PRESS_GOAL_COUNT", SettingKind::INT, "0", 7, "7",
     [](PlayerHarness& test) { return std::to_string(test.Missions().GetMissionPressGoalCount()); }},
    {"MISSION_NO_RETRY_CLEAR_COUNT", SettingKind::INT, "0", 2, "2",
     [](PlayerHarness& test) { return std::to_string(test.Missions().GetMissionNoRetryCount()); }},
    {"LEVEL_CLEAR_MISSION_IS_COMPLETED", SettingKind::INT, "false", 1, "true",
     [](PlayerHarness& test) { return Flag(test.Missions().IsLevelClearMissionCompleted()); }},
    {"PRESS_GOAL_MISSION_IS_COMPLETED", SettingKind::INT, "false", 1, "true",
     [](PlayerHarness& test) { return Flag(test.Missions().IsPressGoalMissionCompleted()); }},
    {"NO_RETRY_CLEAR_MISSION_IS_COMPLETED", SettingKind::INT, "false", 1, "true",
     [](PlayerHarness& test) { return Flag(test.Missions().IsNoRetryClearMissionCompleted()); }},
};

// The start at the minimum date-time does not count as a new day, so nothing is reset or
// rewritten before the record is read.
TEST(StoredFormat, EmptyStoreReadsEveryKeyAsItsDefault) {
    PlayerHarness test;
    test.Start(engine::DateTime::MinValue());
    for (const StoredKey& row : STORED_KEYS) {
        EXPECT_EQ(row.read(test), row.expectedDefault) << row.key;
    }
}

TEST(StoredFormat, EveryKeyIsReadUnderItsStoredName) {
    for (const StoredKey& row : STORED_KEYS) {
        SCOPED_TRACE(row.key);
        PlayerHarness test;
        // A login on the same day keeps the stored missions.
        test.Store().SetString("LAST_LOGIN_DATE", PlayerHarness::TODAY.ToString());
        StoreValue(test.Store(), row.key, row.sample);
        test.Start();
        EXPECT_EQ(row.read(test), row.expectedSample);
    }
}

// Playing writes every key of the record, each with its kind, and no other key.
TEST(StoredFormat, PlayingWritesExactlyTheseKeysWithTheirKinds) {
    PlayerHarness test;
    test.Start();
    test.ClearLevel();
    test.User().SetSelectedSkinIndex(E_SKIN_TYPE::BALL, 1);
    test.User().SetSelectedSkinIndex(E_SKIN_TYPE::THEME, 1);
    test.User().SetSelectedSkinIndex(E_SKIN_TYPE::WALL, 1);
    test.User().SetSkinRelease(E_SKIN_TYPE::THEME, 1, E_SKIN_RELEASE_TYPE::RELEASE);
    test.User().SetSkinRelease(E_SKIN_TYPE::WALL, 1, E_SKIN_RELEASE_TYPE::RELEASE);

    std::set<std::pair<std::string, SettingKind>> written, expected;
    for (const auto& entry : test.Store().Entries()) written.emplace(entry.key, entry.kind);
    for (const StoredKey& row : STORED_KEYS) expected.emplace(row.key, row.kind);
    EXPECT_EQ(written, expected);
}

// Hands every flushed batch to the test instead of a file.
class RecordingWriter final : public engine::SettingsWriter {
public:
    explicit RecordingWriter(std::vector<engine::SettingsBatch>& batches) : m_Batches(batches) {}
    void Submit(engine::SettingsBatch batch) override { m_Batches.push_back(std::move(batch)); }
    void WaitUntilWritten() override {}

private:
    std::vector<engine::SettingsBatch>& m_Batches;
};

// A level reached survives the game being killed right after: the level counter goes to disk at
// once, with everything changed before it.
TEST(StoredFormat, RaisingTheLevelFlushesTheStore) {
    std::vector<engine::SettingsBatch> batches;  // outlives the store, which flushes once more at the end
    PlayerHarness test;
    engine::SetSettings(test.m_Runtime,
                        std::make_unique<engine::SettingsStore>(engine::SettingValueMap{},
                                                                std::make_unique<RecordingWriter>(batches)));
    test.Start();
    test.User().AddCoin(30);
    ASSERT_TRUE(batches.empty()) << "nothing else flushes";

    test.User().AddLevel();
    ASSERT_EQ(batches.size(), 1u);
    const auto& changes = batches[0].changes;
    ASSERT_TRUE(changes.contains("CurrentStage"));
    EXPECT_EQ(changes.at("CurrentStage"), engine::SettingValue(2));
    ASSERT_TRUE(changes.contains("UserCoin"));
    EXPECT_EQ(changes.at("UserCoin"), engine::SettingValue(30));
}

}  // namespace
}  // namespace keldra::testing
