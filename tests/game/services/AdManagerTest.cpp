/*
 * Plays the part of the advert service against AdManager: a test starts an advert, feeds in
 * scripted answers, advances frames or game time, and then counts callbacks and service calls. It
 * covers the start-up order, the minimum wait between interstitials, the endings of a shown
 * advert, the growing delay between failed loads and the events passed on to analytics. The
 * recurring rule is that a started advert ends in one callback, however often or late the service
 * answers. Answers are followed by a Frame before their effect is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/player/PlayerHooks.h"
#include "game/services/AdManager.h"
#include "tests/game/services/ServicesFixture.h"

namespace keldra {
namespace {

using testing::ScriptedAdMediation;

class AdManagerTest : public testing::ServicesFixture {
protected:
    ScriptedAdMediation& Service() { return Doubles().Adverts(); }

    // Starts an interstitial and tells whether its onFinish ran before the call returned.
    bool StartInterstitialFinishesAtOnce(AdManager& adverts, int& finished) {
        // A refused advert calls onFinish inside the call, so the counter has already grown, for
        // example from 0 to 1. For a shown advert it grows only later, through the same captured
        // reference, so the caller's counter must outlive the advert.
        const int before = finished;
        adverts.StartAdInterstitial([&finished] { ++finished; });
        return finished > before;
    }
};

TEST_F(AdManagerTest, StartUpOrderGivesKeyThenInitialisesThenSetsUpEveryFormat) {
    StartAdverts(false);
    // The whole call list is compared, so an additional service call fails the test just as a
    // wrong order does. Passing false to StartAdverts leaves the requested adverts unloaded.
    EXPECT_EQ(
        Service().calls,
        (std::vector<std::string>{
            "SetSdkKey", "Initialize", "CreateBanner test-banner", "SetBannerBackgroundColor test-banner",
            "LoadInterstitial test-interstitial", "LoadRewardedAd test-rewarded", "ShowBanner test-banner"}));
}

TEST_F(AdManagerTest, FirstInterstitialWithinTheIntervalShowsNothingAndFinishesAtOnce) {
    AdManager& adverts = StartAdverts();
    // No advert has been shown yet and the request is still refused, while 10.1 seconds are enough
    // in the next test. The wait therefore also applies from start-up, not just after an advert.
    Run(5);
    int finished = 0;
    EXPECT_TRUE(StartInterstitialFinishesAtOnce(adverts, finished));
    EXPECT_EQ(Service().Count("ShowInterstitial"), 0);
}

TEST_F(AdManagerTest, InterstitialsAreNeverCloserThanTheIntervalInGameTime) {
    AdManager& adverts = StartAdverts();
    Run(10.1);
    int finished = 0;
    EXPECT_FALSE(StartInterstitialFinishesAtOnce(adverts, finished));
    EXPECT_EQ(Service().Count("ShowInterstitial"), 1);
    Service().AnswerInterstitialDisplayed();
    Service().AnswerInterstitialHidden();
    Frame();
    EXPECT_EQ(finished, 1);
    // The first advert has been used up. Reporting the next one as loaded makes sure that a later
    // refusal is due to the interval and not to a missing advert.
    Service().AnswerInterstitialLoaded();
    Frame();

    // Slow motion holds the interval back: 20 real seconds at 5 % are one game second.
    Runtime().GetTime().SetTimeScale(0.05f);
    Run(20);
    Runtime().GetTime().SetTimeScale(1);
    // One game second from the slow part plus 8 makes 9, short of the ten needed, so the request
    // is refused. Another 1.2 makes 10.2 and the advert is shown. The refused request in between
    // does not restart the wait.
    Run(8);
    EXPECT_TRUE(StartInterstitialFinishesAtOnce(adverts, finished));
    Run(1.2);
    EXPECT_FALSE(StartInterstitialFinishesAtOnce(adverts, finished));
    EXPECT_EQ(Service().Count("ShowInterstitial"), 2);
}

TEST_F(AdManagerTest, AClosedRewardedAdvertRestartsTheInterstitialWait) {
    AdManager& adverts = StartAdverts();
    Run(10.1);
    // Shows that an interstitial would have been allowed at this point, so the refusal below can
    // only stem from the rewarded advert.
    ASSERT_TRUE(adverts.IsPassedInterval());
    adverts.StartAdReward([] {}, [] {});
    Service().AnswerRewardedDisplayed();
    Service().AnswerRewardReceived();
    Service().AnswerRewardedHidden();
    Frame();
    // 9.5 seconds after the close is still too early; the further 0.7 brings it to 10.2, past the
    // interval.
    Run(9.5);
    int finished = 0;
    EXPECT_TRUE(StartInterstitialFinishesAtOnce(adverts, finished));
    Run(0.7);
    EXPECT_FALSE(StartInterstitialFinishesAtOnce(adverts, finished));
}

TEST_F(AdManagerTest, RewardWithNothingLoadedFailsBeforeReturning) {
    AdManager& adverts = StartAdverts(false);
    int received = 0, failed = 0;
    adverts.StartAdReward([&] { ++received; }, [&] { ++failed; });
    // Checked without a Frame in between, so the failure callback must have run inside
    // StartAdReward.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(Service().Count("ShowRewardedAd"), 0);
    // No load is asked for here: the first load is still the only one.
    EXPECT_EQ(Service().Count("LoadRewardedAd"), 1);
}

// What the service answers after a rewarded advert was shown, one answer per step; an empty
// step lets the shown-advert limit pass without any answer.
struct RewardEnding {
    const char* name;
    std::vector<void (ScriptedAdMediation::*)()> answers;
    // Expected totals after all answers. In every row the two add up to one.
    int received;
    int failed;
};

// The fixture already supplies the test base class, so only the parameter interface is added here.
class RewardEndingTest : public AdManagerTest, public ::testing::WithParamInterface<RewardEnding> {};

TEST_P(RewardEndingTest, EndsInExactlyOneCallbackOnce) {
    AdManager& adverts = StartAdverts();
    int received = 0, failed = 0;
    // Called straight after start-up with no Run before it: unlike interstitials, rewarded adverts
    // are not held back by the interval.
    adverts.StartAdReward([&] { ++received; }, [&] { ++failed; });
    for (auto answer : GetParam().answers) {
        if (answer == nullptr) {
            // One second beyond the limit, so that the manager has given up on the advert before
            // the next step.
            Run(AdManager::SHOWN_ADVERT_END_LIMIT + 1);
            continue;
        }
        (Service().*answer)();
        Frame();
    }
    // Leaves time for a surplus callback to arrive before the counts are compared.
    Run(1);
    EXPECT_EQ(received, GetParam().received);
    EXPECT_EQ(failed, GetParam().failed);
    // Whatever happened, the next advert is asked for and can be shown.
    EXPECT_GE(Service().Count("LoadRewardedAd"), 2);
    // A second ShowRewardedAd proves that the manager no longer regards the earlier advert as
    // running, even in the rows where the service never reported a close.
    Service().AnswerRewardedLoaded();
    Frame();
    adverts.StartAdReward([] {}, [] {});
    EXPECT_EQ(Service().Count("ShowRewardedAd"), 2);
}

// The first decisive answer wins. In RewardAfterTheClose the close gets its own Frame with no
// reward seen, which counts as failed, and the reward that follows changes nothing. In
// AnswersAfterTheLimit the empty first step already produces the failure, so both later answers
// are ignored. The row names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Endings, RewardEndingTest,
    ::testing::Values(
        RewardEnding{"RewardThenClose",
                     {&ScriptedAdMediation::AnswerRewardedDisplayed,
                      &ScriptedAdMediation::AnswerRewardReceived, &ScriptedAdMediation::AnswerRewardedHidden},
                     1,
                     0},
        RewardEnding{
            "CloseBeforeReward",
            {&ScriptedAdMediation::AnswerRewardedDisplayed, &ScriptedAdMediation::AnswerRewardedHidden},
            0,
            1},
        RewardEnding{"CloseReportedTwice",
                     {&ScriptedAdMediation::AnswerRewardReceived, &ScriptedAdMediation::AnswerRewardedHidden,
                      &ScriptedAdMediation::AnswerRewardedHidden},
                     1,
                     0},
        RewardEnding{"RewardReportedTwice",
                     {&ScriptedAdMediation::AnswerRewardReceived, &ScriptedAdMediation::AnswerRewardReceived,
                      &ScriptedAdMediation::AnswerRewardedHidden},
                     1,
                     0},
        RewardEnding{"RewardAfterTheClose",
                     {&ScriptedAdMediation::AnswerRewardedHidden, &ScriptedAdMediation::AnswerRewardReceived},
                     0,
                     1},
        RewardEnding{"FailedToDisplay", {&ScriptedAdMediation::AnswerRewardedDisplayFailed}, 0, 1},
        RewardEnding{
            "FailedThenClosed",
            {&ScriptedAdMediation::AnswerRewardedDisplayFailed, &ScriptedAdMediation::AnswerRewardedHidden},
            0,
            1},
        RewardEnding{"NeverAnswers", {&ScriptedAdMediation::AnswerRewardedDisplayed, nullptr}, 0, 1},
        RewardEnding{
            "AnswersAfterTheLimit",
            {nullptr, &ScriptedAdMediation::AnswerRewardReceived, &ScriptedAdMediation::AnswerRewardedHidden},
            0,
            1}),
    [](const auto& info) { return std::string(info.param.name); });

// Has no expected counts, because each ending, including a failed display, must call onFinish
// exactly once.
struct InterstitialEnding {
    const char* name;
    std::vector<void (ScriptedAdMediation::*)()> answers;
};

class InterstitialEndingTest : public AdManagerTest,
                               public ::testing::WithParamInterface<InterstitialEnding> {};

TEST_P(InterstitialEndingTest, FinishesOnceAndRestartsTheInterval) {
    AdManager& adverts = StartAdverts();
    // Without this wait the request would be refused and finish at once, and the answers would
    // meet no shown advert.
    Run(10.1);
    int finished = 0;
    adverts.StartAdInterstitial([&] { ++finished; });
    for (auto answer : GetParam().answers) {
        if (answer == nullptr) {
            Run(AdManager::SHOWN_ADVERT_END_LIMIT + 1);
            continue;
        }
        (Service().*answer)();
        Frame();
    }
    EXPECT_EQ(finished, 1);
    // The interval had passed before the advert was started, so a false here means that the ending
    // began a new wait.
    EXPECT_FALSE(adverts.IsPassedInterval());
    // One load belongs to start-up; at least one more must have been asked for after the advert
    // ended.
    EXPECT_GE(Service().Count("LoadInterstitial"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, InterstitialEndingTest,
    ::testing::Values(InterstitialEnding{"Closed",
                                         {&ScriptedAdMediation::AnswerInterstitialDisplayed,
                                          &ScriptedAdMediation::AnswerInterstitialHidden}},
                      InterstitialEnding{"ClosedTwice",
                                         {&ScriptedAdMediation::AnswerInterstitialHidden,
                                          &ScriptedAdMediation::AnswerInterstitialHidden}},
                      InterstitialEnding{"FailedThenClosed",
                                         {&ScriptedAdMediation::AnswerInterstitialDisplayFailed,
                                          &ScriptedAdMediation::AnswerInterstitialHidden}},
                      InterstitialEnding{"NeverAnswers",
                                         {&ScriptedAdMediation::AnswerInterstitialDisplayed, nullptr}},
                      InterstitialEnding{"AnswersAfterTheLimit",
                                         {nullptr, &ScriptedAdMediation::AnswerInterstitialHidden}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs a failure answer with the name under which the service records the matching load; the text
// must equal the recorded call, or Count finds nothing.
struct BackOffCase {
    const char* name;
    const char* loadCall;
    void (ScriptedAdMediation::*fail)();
};

class BackOffTest : public AdManagerTest, public ::testing::WithParamInterface<BackOffCase> {};

TEST_P(BackOffTest, RetriesAfterTwoFourEightSixteenThirtyTwoThenSixtyFourSeconds) {
    StartAdverts(false);
    std::vector<double> loadTimes;
    std::vector<double> delays;
    // Each round fails the load requested by the round before. The wait doubles from 2 seconds up
    // to 64 at the sixth failure, and the seventh stays at 64 instead of going to 128.
    for (int failure = 0; failure < 7; ++failure) {
        const int loadsBefore = Service().Count(GetParam().loadCall);
        (Service().*GetParam().fail)();
        Frame(0.05);
        const double failedAt = GameTime();
        // The 100-second bound ends the loop if no retry comes; the recorded delay is then about
        // 100 and the comparison fails instead of the test hanging.
        while (Service().Count(GetParam().loadCall) == loadsBefore && GameTime() < failedAt + 100)
            Frame(0.05);
        // Time moves in steps of 0.05, so the measured delay can be slightly off a whole second,
        // and rounding removes that.
        delays.push_back(std::round(GameTime() - failedAt));
    }
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
}

INSTANTIATE_TEST_SUITE_P(Formats, BackOffTest,
                         ::testing::Values(BackOffCase{"Interstitial", "LoadInterstitial",
                                                       &ScriptedAdMediation::AnswerInterstitialLoadFailed},
                                           BackOffCase{"Rewarded", "LoadRewardedAd",
                                                       &ScriptedAdMediation::AnswerRewardedLoadFailed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ASuccessfulLoadStartsTheBackOffAgain) {
    AdManager& adverts = StartAdverts(false);
    Service().AnswerInterstitialLoadFailed();
    // Two failures reported before a single Frame are both counted.
    Service().AnswerInterstitialLoadFailed();
    Frame();
    EXPECT_EQ(adverts.GetRetryAttemptInterstitial(), 2);
    Service().AnswerInterstitialLoaded();
    Frame();
    EXPECT_EQ(adverts.GetRetryAttemptInterstitial(), 0);
}

TEST_F(AdManagerTest, AdvertEventsReachAnalyticsInOrder) {
    AdManager& adverts = StartAdverts();
    // Added to the host before any advert starts, with nothing else done to connect it to the
    // advert manager.
    AnalyticsManager& analytics = Host().AddComponent<AnalyticsManager>();
    (void)analytics;
    Run(10.1);
    adverts.StartAdInterstitial([] {});
    Service().AnswerInterstitialDisplayed();
    Service().AnswerInterstitialHidden();
    Frame();
    Service().AnswerRewardedLoaded();
    Frame();
    adverts.StartAdReward([] {}, [] {});
    Service().AnswerRewardedDisplayed();
    Service().AnswerRewardReceived();
    Service().AnswerRewardedHidden();
    Frame();
    EXPECT_EQ(Doubles().Analytics().Lines(),
              (std::vector<std::string>{"start AdInterstitial", "complete AdInterstitial", "start AdReward",
                                        "complete AdReward"}));
    const auto& ads = Doubles().Analytics().adEvents;
    // The interstitial contributes one event, its showing. The rewarded advert contributes two,
    // the showing and the received reward. These are kept apart from the four start and complete
    // lines above.
    ASSERT_EQ(ads.size(), 3u);
    EXPECT_EQ(ads[0], (engine::AdEventData{engine::AdAction::SHOW, engine::AdType::INTERSTITIAL, "default",
                                           "default"}));
    EXPECT_EQ(ads[1], (engine::AdEventData{engine::AdAction::SHOW, engine::AdType::REWARDED_VIDEO, "default",
                                           "default"}));
    EXPECT_EQ(ads[2], (engine::AdEventData{engine::AdAction::REWARD_RECEIVED, engine::AdType::REWARDED_VIDEO,
                                           "default", "default"}));
}

TEST(AdIntervalTest, ThePlayerRecordsStartUpSetsItToTen) {
    RegisterGameComponents();
    // Starts from a value other than ten, so the result can only come from the hook.
    // RegisterGameComponents has to run first, as the hook is checked right after it.
    AdManager::adInterval = 20;
    ASSERT_TRUE(PlayerHooks::ApplyFeatureSwitches);
    PlayerHooks::ApplyFeatureSwitches();
    EXPECT_EQ(AdManager::adInterval, 10);
    // adInterval is static and keeps its value after this test, so the ten set by the hook is not
    // left behind.
    AdManager::adInterval = 20;
}

}  // namespace
}  // namespace keldra
