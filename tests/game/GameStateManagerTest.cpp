/*
 * Drives the game's state from home through play and result to the next level, and checks the
 * screens, the analytics lines and the adverts on the way. Goals, finished results, skips and
 * restarts are raised directly as events, so no ball has to be played. Timed steps are checked
 * shortly before and after they are due. Analytics lines and advert counts add up over a test, so
 * an expected count covers everything since boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiHeader.h"
#include "game/screens/UiHome.h"
#include "game/screens/UiInGame.h"
#include "game/screens/UiResult.h"
#include "game/stage/StageManager.h"

namespace keldra {
namespace {

using State = GameStateManager::E_GAME_STATE;

class GameStateManagerTest : public testing::MainSceneFixture {
protected:
    // Matches whole lines, so "start Level 001" does not count "start LevelRetry 001".
    int CountLines(const std::string& line) {
        std::vector<std::string> lines = AnalyticsLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    void ReportGoal() { StageManager::GetInstance()->m_OnGoalStage.Raise(); }
    // The result screen is done: the record is paid, the next stage slides in.
    void FinishResult() { Find<UiResult>()->m_OnFinishResult.Raise(); }
    // Adverts ready to show, with the interval since start-up already over.
    void LoadAdverts() {
        // The game gets a frame to act on the initialised answer before the adverts are reported
        // as loaded.
        m_Services.Adverts().AnswerInitialized();
        Frame();
        m_Services.Adverts().AnswerInterstitialLoaded();
        m_Services.Adverts().AnswerRewardedLoaded();
        // Start-up writes adInterval, so this has to run after Boot(); the extra 0.1 s keeps the
        // wait clear of frame rounding.
        Run(AdManager::adInterval + 0.1);
    }
};

TEST_F(GameStateManagerTest, TheFirstAttemptStartsBySelfAndReportsTheLevelStart) {
    Boot();
    // 0.9 s and then 1.1 s after boot, either side of the second the home screen waits.
    Run(0.9);
    EXPECT_EQ(State(), State::HOME);
    Run(0.2);
    EXPECT_EQ(State(), State::IN_GAME);
    EXPECT_TRUE(IsUp<UiInGame>());
    EXPECT_FALSE(IsUp<UiHome>());
    EXPECT_TRUE(IsUp<UiHeader>());
    EXPECT_EQ(CountLines("start Level 001"), 1);
}

TEST_F(GameStateManagerTest, AGoalReportedTwiceGivesOneResult) {
    BootIntoLevel(2);
    ReportGoal();
    // Raised again before any frame runs, so the second goal must be turned away by the state
    // itself. Otherwise the level would reach 4 and the report and sound would double.
    ReportGoal();
    Frame();
    EXPECT_EQ(State(), State::RESULT);
    // The record moves on at the goal, not when the result closes: Level() is already 3 while the
    // report names level 2.
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(CountLines("complete Level 002"), 1);
    EXPECT_EQ(CountPlays("se_gacha"), 1);
    EXPECT_TRUE(IsUp<UiResult>());
    EXPECT_FALSE(IsUp<UiInGame>());
}

TEST_F(GameStateManagerTest, AFinishedResultSlidesToTheNextLevelAndStartsIt) {
    BootIntoLevel(1);
    ReportGoal();
    FinishResult();
    EXPECT_GT(Find<UiHeader>()->GetTimer(), 0) << "the header slides with the stage";
    Run(0.5);
    EXPECT_EQ(State(), State::RESULT) << "the slide takes 0.6 s";
    Run(0.2);
    EXPECT_EQ(State(), State::IN_GAME);
    EXPECT_EQ(Find<UiHeader>()->m_StageNumberText->GetText(), "Level 2");
    EXPECT_EQ(CountLines("start Level 002"), 1);
    EXPECT_EQ(m_Services.Adverts().Count("ShowInterstitial"), 0) << "no interstitial before level 4";
}

TEST_F(GameStateManagerTest, ASkipReportsTheSkippedLevelAndKeepsTheInGameScreenUp) {
    BootIntoLevel(7);
    Find<UiInGame>()->m_OnSelectSkip.Raise();
    EXPECT_EQ(CountLines("fail LevelSkip 007"), 1);
    EXPECT_EQ(Level(), 8);
    // 30 frames are 0.5 s of the 0.6 s slide. Looking at each one catches a screen that blinks off
    // and comes back, which a single check at the end would miss.
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        ASSERT_TRUE(IsUp<UiInGame>()) << "frame " << frame << " of the slide";
    }
    Run(0.2);
    EXPECT_EQ(State(), State::IN_GAME);
    EXPECT_EQ(CountLines("start Level 008"), 1);
}

TEST_F(GameStateManagerTest, ARestartReplaysAFreshStageHalfASecondLater) {
    BootIntoLevel(1);
    // Reads null once the stage it points to is destroyed, which tells a replaced stage from one
    // that was merely reset.
    engine::Ref<StageInstance> played(StageManager::GetInstance()->GetCurrentStage());
    Find<UiInGame>()->m_OnSelectRestart.Raise();
    Frame();
    EXPECT_FALSE(IsUp<UiInGame>());
    EXPECT_EQ(played.Get(), nullptr) << "the played stage is replaced";
    Run(0.4);
    EXPECT_FALSE(IsUp<UiInGame>());
    Run(0.2);
    EXPECT_TRUE(IsUp<UiInGame>());
    EXPECT_EQ(Level(), 1);
    // A replay is reported as LevelRetry, apart from first attempts.
    EXPECT_EQ(CountLines("start LevelRetry 001"), 1);
}

TEST_F(GameStateManagerTest, AnInterstitialFollowsTheSlideFromLevelFourOnAtMostOncePerInterval) {
    Boot(2);
    // The wait in here also takes the game past the home screen, so an attempt is running when the
    // goal is reported.
    LoadAdverts();
    ReportGoal();
    FinishResult();
    Run(0.7);
    EXPECT_EQ(m_Services.Adverts().Count("ShowInterstitial"), 0) << "none on the way to level 3";
    // The next goal needs a running attempt, so going on without one would mislead.
    ASSERT_EQ(State(), State::IN_GAME);

    ReportGoal();
    FinishResult();
    Run(0.7);
    EXPECT_EQ(m_Services.Adverts().Count("ShowInterstitial"), 1) << "level 4 comes after an advert";
    EXPECT_EQ(State(), State::RESULT) << "the attempt waits for the advert";
    ASSERT_NE(Find<UiAdProgress>(), nullptr);
    EXPECT_TRUE(Find<UiAdProgress>()->IsLoadingShown());
    m_Services.Adverts().AnswerInterstitialHidden();
    Frame();
    EXPECT_EQ(State(), State::IN_GAME);
    EXPECT_FALSE(Find<UiAdProgress>()->IsLoadingShown());
    EXPECT_EQ(Level(), 4);

    // With another advert ready, the interval is the one thing left to hold it back; the count
    // stays at 1 from the earlier show.
    m_Services.Adverts().AnswerInterstitialLoaded();
    Frame();
    ReportGoal();
    FinishResult();
    Run(0.7);
    EXPECT_EQ(m_Services.Adverts().Count("ShowInterstitial"), 1) << "the interval has not passed again";
    EXPECT_EQ(State(), State::IN_GAME);
}

}  // namespace
}  // namespace keldra
