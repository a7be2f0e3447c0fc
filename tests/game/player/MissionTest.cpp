/*
 * Exercises the daily missions through MissionManager: clears, goals and first-try clears are
 * counted per attempt, and a mission pays once its count reaches the target. An attempt runs from
 * PrepareStartLevel through PressGoal to ApplyMission, which adds it to the counts. Stored values
 * and m_MissionSetup have to be in place before Start or Restart, because those hand over the
 * setup and load the record. The last two tests leave the managers alone and check how the setup
 * is read from JSON.
 */
#include <gtest/gtest.h>

#include "game/player/MissionSetup.h"
#include "support/TempFolder.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace keldra::testing {
namespace {

class MissionTest : public PlayerTest {
protected:
    // One attempt cleared, as the state machine and the stage report it.
    void ClearAttempt(bool isRestart, int goals) {
        // Opens the attempt and drops goals left from one that was not cleared, so it must come
        // before the presses.
        Missions().PrepareStartLevel(isRestart);
        for (int i = 0; i < goals; ++i) Missions().PressGoal();
        Missions().ApplyMission();
    }
};

TEST_F(MissionTest, FifthClearOfTheDayPaysTheLevelMissionOnce) {
    Start();
    std::vector<int32_t> coinsPerLevel;
    for (int level = 1; level <= 6; ++level) {
        int32_t before = User().GetUserCoin();
        ClearLevel();
        int32_t levelReward = User().GetCurrentLevelRewardCoin();
        // The coin gain mixes level and mission rewards. Taking off the level's own reward leaves
        // what the missions paid.
        coinsPerLevel.push_back(User().GetUserCoin() - before - levelReward);
    }
    // With the default setup the target is 5 clears for 150 coins. ClearLevel presses no goals,
    // and six first-try clears stay below the no-retry target of 10, so no other mission adds
    // coins.
    EXPECT_EQ(coinsPerLevel, (std::vector<int32_t>{0, 0, 0, 0, 150, 0}));
    EXPECT_EQ(Missions().GetMissionStageClearCount(), 6) << "counts go on past the target";
    EXPECT_EQ(Store().GetInt(MissionManager::LEVEL_CLEAR_MISSION_IS_COMPLETED), 1);
}

TEST_F(MissionTest, AttemptAddsItsGoalsAndCountsAsNoRetryOnlyOnTheFirstTry) {
    struct Case {
        bool isRestart;
        int goals;
        int32_t goalCount;
        int32_t noRetryCount;
    };
    for (Case row : {Case{false, 2, 2, 1}, Case{true, 2, 2, 0}, Case{true, 0, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "restart " << row.isRestart << ", goals " << row.goals);
        // Without this the restart would load the counts of the row before, and the clear count
        // would grow past 1.
        Store().DeleteAll();
        Restart();
        ClearAttempt(row.isRestart, row.goals);
        EXPECT_EQ(Missions().GetMissionPressGoalCount(), row.goalCount);
        EXPECT_EQ(Missions().GetMissionNoRetryCount(), row.noRetryCount);
        EXPECT_EQ(Missions().GetMissionStageClearCount(), 1);
        // The fallback of -1 tells a stored 0 from a key that was not written: a restarted attempt
        // still saves its count.
        EXPECT_EQ(Store().GetInt(MissionManager::MISSION_NO_RETRY_CLEAR_COUNT, -1), row.noRetryCount);
    }
}

TEST_F(MissionTest, GoalsOfAnAttemptThatWasNotClearedAreDropped) {
    Start();
    Missions().PrepareStartLevel(false);
    Missions().PressGoal();
    Missions().PressGoal();
    // The two presses above never reached ApplyMission, so the total is 1 and not 3.
    ClearAttempt(/*isRestart=*/true, 1);
    EXPECT_EQ(Missions().GetMissionPressGoalCount(), 1);
    EXPECT_EQ(Missions().GetMissionStageClearCount(), 1);
}

TEST_F(MissionTest, EachMissionPaysWhenTheAttemptReachesItsTarget) {
    // Rewards of 1, 10 and 100 give each mission its own digit, so the sum shows which ones paid.
    m_MissionSetup = {.m_LevelClearMax = 2,
                      .m_PressGoalMax = 3,
                      .m_NoRetryMax = 2,
                      .m_LevelClearReward = 1,
                      .m_PressGoalReward = 10,
                      .m_NoRetryReward = 100};
    Start();
    // Leaves every mission one short: 1 of 2 clears, 2 of 3 goals, 1 of 2 first-try clears.
    ClearAttempt(false, 2);
    EXPECT_EQ(Missions().GetTotalRewardCoin(), 0);
    Missions().PrepareStartLevel(false);
    Missions().PressGoal();
    // True asks about the counts before this attempt, 2 goals of 3. False adds the running
    // attempt, 2 + 1 = 3.
    EXPECT_FALSE(Missions().IsAchievedMissionPressGoal(true)) << "not before this level";
    EXPECT_TRUE(Missions().IsAchievedMissionPressGoal(false)) << "but with it";
    EXPECT_TRUE(Missions().IsAchievedMissionNoRetry(false));
    Missions().ApplyMission();
    EXPECT_EQ(Missions().GetTotalRewardCoin(), 111);
    ClearAttempt(false, 5);
    // The total covers the latest attempt alone: the 111 is gone, and five more goals do not pay
    // again.
    EXPECT_EQ(Missions().GetTotalRewardCoin(), 0) << "a mission completes once a day";
    EXPECT_TRUE(Missions().IsAchievedMissionNoRetry(true));
}

TEST_F(MissionTest, OnlyAStoredOneReadsAsCompleted) {
    for (auto [stored, isCompleted] :
         {std::pair{1, true}, std::pair{2, false}, std::pair{0, false}, std::pair{-1, false}}) {
        SCOPED_TRACE(stored);
        // A login on the stored day keeps the mission flags. Otherwise the daily reset would clear
        // them before they are read.
        Store().SetString(UserDataManager::LAST_LOGIN_DATE_KEY, TODAY.ToString());
        Store().SetInt(MissionManager::LEVEL_CLEAR_MISSION_IS_COMPLETED, stored);
        Store().SetInt(MissionManager::PRESS_GOAL_MISSION_IS_COMPLETED, stored);
        Store().SetInt(MissionManager::NO_RETRY_CLEAR_MISSION_IS_COMPLETED, stored);
        Restart();
        EXPECT_EQ(Missions().IsLevelClearMissionCompleted(), isCompleted);
        EXPECT_EQ(Missions().IsPressGoalMissionCompleted(), isCompleted);
        EXPECT_EQ(Missions().IsNoRetryClearMissionCompleted(), isCompleted);
    }
}

TEST_F(MissionTest, SetupReadsFromItsFileWithTheDefaultsForLeftOutFields) {
    TempFolder folder;
    folder.Write("MissionSetup.json", R"({"m_LevelClearMax": 3, "m_NoRetryReward": 400})");
    auto setup = LoadMissionSetup(folder.Path() / "MissionSetup.json");
    ASSERT_TRUE(setup) << setup.ErrorMessage();
    EXPECT_EQ(setup.Value(), (MissionSetup{.m_LevelClearMax = 3, .m_NoRetryReward = 400}));
    // Pins all six defaults in declaration order: three targets, then three rewards.
    EXPECT_EQ(MissionSetup{}, (MissionSetup{5, 8, 10, 150, 50, 250}));
}

TEST_F(MissionTest, BadSetupNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    for (Case row :
         {Case{R"({"m_PressGoalMax": "8"})", "setup.json: m_PressGoalMax: expected a whole number, got text"},
          Case{R"({"m_NoRetryReward": -1})", "setup.json: m_NoRetryReward: must be 0 or more, got -1"},
          Case{R"({"m_LevelClearMax": 5, "m_LevelClear": 5})", "setup.json: m_LevelClear: unknown field"},
          Case{R"([5, 8])", "setup.json: root: expected an object, got a list"}}) {
        auto document = engine::ParseJson(row.json, "setup.json");
        // Each text is well-formed JSON, so the failure has to come from ParseMissionSetup.
        ASSERT_TRUE(document) << document.ErrorMessage();
        auto setup = ParseMissionSetup(document->Root());
        ASSERT_FALSE(setup) << row.json;
        EXPECT_TRUE(setup.ErrorMessage().starts_with(row.error)) << setup.ErrorMessage();
    }
    TempFolder folder;
    // Cut off after the colon, so this one fails while the JSON itself is parsed, and the message
    // carries the full path with forward slashes.
    folder.Write("broken.json", "{\"m_PressGoalMax\": ");
    std::string broken = LoadMissionSetup(folder.Path() / "broken.json").ErrorMessage();
    EXPECT_TRUE(
        broken.starts_with((folder.Path() / "broken.json").generic_string() + ": not valid JSON (line 1, "))
        << broken;
    EXPECT_FALSE(LoadMissionSetup(folder.Path() / "missing.json"));
}

}  // namespace
}  // namespace keldra::testing
