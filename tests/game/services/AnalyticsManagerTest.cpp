/*
 * Checks what AnalyticsManager reports for level starts, finishes and free-form events, and what
 * it sets off in the review prompt, attribution and social network services. Tests call the
 * manager through the fixture and compare the text lines that reached the analytics double, or
 * read the counters of the other doubles. The last started level is kept in the settings store,
 * which is how a retry is recognised even after the manager has been replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ReviewController.h"
#include "tests/game/services/ServicesFixture.h"

namespace keldra {
namespace {

class AnalyticsManagerTest : public testing::ServicesFixture {
protected:
    // Creates the manager on first use and returns the same one afterwards. After DestroyInstance
    // the next call adds a new one, which the relaunch test relies on.
    AnalyticsManager& Analytics() {
        if (AnalyticsManager* analytics = AnalyticsManager::GetInstance()) return *analytics;
        return Host().AddComponent<AnalyticsManager>();
    }
    std::vector<std::string> Sent() { return Doubles().Analytics().Lines(); }
};

struct StartCase {
    const char* name;
    std::vector<int> levels;
    std::vector<std::string> expected;
};

class LevelStartTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LevelStartTest, RepeatedLevelIsARetry) {
    for (int level : GetParam().levels) Analytics().StartLevel(level);
    EXPECT_EQ(Sent(), GetParam().expected);
}

// Only the most recently started level matters: in {7, 8, 7} the 8 comes between, so the second 7
// is a plain start. Before any start the remembered level compares equal to 0, which makes level 0
// a retry at once.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LevelStartTest,
    ::testing::Values(StartCase{"SameLevelTwice", {7, 7}, {"start Level 007", "start LevelRetry 007"}},
                      StartCase{"BackToAnEarlierLevel",
                                {7, 8, 7},
                                {"start Level 007", "start Level 008", "start Level 007"}},
                      StartCase{"LongLevelNumbers", {1234, 150}, {"start Level 1234", "start Level 150"}},
                      StartCase{"FirstEverStartOfLevelZeroIsARetry", {0}, {"start LevelRetry 000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsManagerTest, ARelaunchThatStartsTheSameLevelReportsARetry) {
    Analytics().StartLevel(7);
    EXPECT_EQ(engine::SettingsOf(Runtime()).GetInt(AnalyticsManager::START_LEVEL_KEY), 7);
    // Only the manager is replaced. The runtime and its settings stay, so the new manager can find
    // the 7 stored by the old one.
    AnalyticsManager::DestroyInstance();
    Frame();
    Analytics().StartLevel(7);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"start Level 007", "start LevelRetry 007"}));
}

TEST_F(AnalyticsManagerTest, FinishingReportsCappedLevelWholeSecondsAndBallSkins) {
    Analytics().StartLevel(150);
    Run(12.9);
    Analytics().FinishLevel(150, E_ANALYTICS_LOG_TYPE::COMPLETE);
    // The start line keeps 150, while the three finishing lines cap it at 100. The 12.9 seconds
    // are cut to 12, not rounded to 13.
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"start Level 150", "complete Level 100",
                                        "complete LevelTimeTaken 100 12", "complete BallSkinNum 100 0"}));
}

TEST_F(AnalyticsManagerTest, StatusFollowsTheLogTypeAndAnUnknownTypeIsAFail) {
    Analytics().LogEvent("LevelSkip", AnalyticsManager::LevelText(3), E_ANALYTICS_LOG_TYPE::FAIL);
    Analytics().LogEvent("RewardCoinUp", E_ANALYTICS_LOG_TYPE::COMPLETE);
    // 9 matches none of the log types used here and is reported with the word "fail".
    Analytics().LogEvent("Odd", static_cast<E_ANALYTICS_LOG_TYPE>(9));
    Analytics().LogEvent("A", "B", "C", 4, E_ANALYTICS_LOG_TYPE::START);
    // Parts are joined by spaces after the status word. A plain number such as 4 is not padded;
    // the 003 comes from LevelText.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"fail LevelSkip 003", "complete RewardCoinUp", "fail Odd",
                                                "start A B C 4"}));
}

TEST(LevelTextTest, AtLeastThreeDigits) {
    // Three is a minimum width, so 1234 keeps all its digits.
    const std::vector<std::pair<int, std::string>> rows = {
        {1, "001"}, {12, "012"}, {123, "123"}, {1234, "1234"}};
    for (const auto& [level, text] : rows) EXPECT_EQ(AnalyticsManager::LevelText(level), text) << level;
}

TEST_F(AnalyticsManagerTest, StrokesAreCountedPerLevelAndNeverSent) {
    Analytics().StartLevel(3);
    Analytics().DrewWall();
    Analytics().DrewWall();
    EXPECT_EQ(Analytics().GetNumDrawWall(), 2);
    Analytics().StartLevel(4);
    EXPECT_EQ(Analytics().GetNumDrawWall(), 0);
    // The two lines are the two level starts, so the strokes added none.
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(AnalyticsManagerTest, ClearingReviewLevelsAsksForTheReviewPrompt) {
    Host().AddComponent<ReviewController>();
    Frame();
    // The request counter is a running total, so the level that triggers the prompt must come
    // last; placed earlier, it would break the rows after it that expect 0.
    const std::vector<std::pair<int, bool>> rows = {{12, false}, {100, false}, {150, false}, {11, true}};
    for (const auto& [level, asks] : rows) {
        Analytics().FinishLevel(level, E_ANALYTICS_LOG_TYPE::COMPLETE);
        // The request is checked only after 1.5 seconds, which leaves room for a prompt that does
        // not come at once.
        Run(1.5);
        EXPECT_EQ(Doubles().Review().requests, asks ? 1 : 0) << "level " << level;
    }
}

TEST_F(AnalyticsManagerTest, StartUpTagsTheGroupAndStartsAttributionAndTheSocialNetwork) {
    Analytics().AnalyticsInitialize();
    EXPECT_EQ(Doubles().Analytics().initialized, 1);
    ASSERT_EQ(Doubles().Attribution().starts.size(), 1u);
    const engine::AttributionConfig& config = Doubles().Attribution().starts[0];
    EXPECT_EQ(config.environment, engine::AttributionEnvironment::PRODUCTION);
    EXPECT_EQ(config.logLevel, engine::AttributionLogLevel::INFO);
    EXPECT_TRUE(config.launchDeferredDeeplink);
    // Activation is counted after a frame, not directly after AnalyticsInitialize.
    Frame();
    EXPECT_EQ(Doubles().Network().activations, 1);

    // The network's own screen stops the whole game and gives it back.
    Doubles().Network().ReportGameShown(false);
    Frame();
    EXPECT_EQ(Runtime().GetTime().TimeScale(), 0);
    Doubles().Network().ReportGameShown(true);
    Frame();
    EXPECT_EQ(Runtime().GetTime().TimeScale(), 1);
}

TEST_F(AnalyticsManagerTest, ASocialNetworkThatFailsToStartOnlyLogs) {
    // Set before AnalyticsInitialize, since that call starts the network. The failure leaves a log
    // line and no activation.
    Doubles().Network().initializeSucceeds = false;
    engine::ScopedLogCapture log;
    Analytics().AnalyticsInitialize();
    Frame();
    EXPECT_EQ(Doubles().Network().activations, 0);
    EXPECT_TRUE(log.Contains("Failed to Initialize"));
}

}  // namespace
}  // namespace keldra
