#include "engine/platform/DesktopServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/ServiceCallbacks.h"
#include "engine/platform/SimulatedAdMediation.h"
#include "support/TempFolder.h"

namespace keldra::engine {
namespace {

using keldra::testing::TempFolder;

// The simulated service with every event it raises written down, one frame of real time at a time.
class SimulatedAdvertsTest : public ::testing::Test {
protected:
    // Leaves both adverts loaded and the event list empty, so a test sees only what it causes
    // itself. Listeners are attached before Initialize so that no event is missed. Calling it
    // again replaces the service but keeps the queue, which lets a test loop over several
    // settings.
    void Start(const std::string& settings = "") {
        auto parsed = SimulatedAdSettings::Parse(settings, "--ads");
        ASSERT_TRUE(parsed) << parsed.ErrorMessage();
        m_Service = std::make_unique<SimulatedAdMediation>(m_Queue, parsed.Value());
        Record(m_Service->m_OnInitialized, "initialized");
        Record(m_Service->m_OnInterstitialLoaded, "interstitial loaded");
        Record(m_Service->m_OnInterstitialLoadFailed, "interstitial load failed");
        Record(m_Service->m_OnInterstitialDisplayed, "interstitial displayed");
        Record(m_Service->m_OnInterstitialDisplayFailed, "interstitial display failed");
        Record(m_Service->m_OnInterstitialHidden, "interstitial hidden");
        Record(m_Service->m_OnRewardedAdLoaded, "rewarded loaded");
        Record(m_Service->m_OnRewardedAdDisplayed, "rewarded displayed");
        Record(m_Service->m_OnRewardedAdDisplayFailed, "rewarded display failed");
        Record(m_Service->m_OnRewardedAdHidden, "rewarded hidden");
        Record(m_Service->m_OnRewardedAdReceivedReward, "reward");
        m_Service->SetSdkKey("key");
        m_Service->Initialize();
        Pass(1);
        m_Service->LoadInterstitial("i");
        m_Service->LoadRewardedAd("r");
        Pass(2);
        m_Events.clear();
    }
    // Event arguments are dropped and only the name is kept, so one helper fits events of every
    // signature.
    template <class... Args>
    void Record(Event<Args...>& event, std::string name) {
        event.Add([this, name](Args...) { m_Events.push_back(name); });
    }
    // Real seconds pass in frames of 0.1 s, answers delivered after each.
    void Pass(double seconds) {
        // Adding 0.5 rounds to the nearest frame. For 6.1 seconds the product may come out
        // slightly below 61, and plain truncation would then lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            m_Service->Tick(0.1);
            m_Queue.Deliver();
        }
    }
    // Asks for a close as a person would, then delivers the resulting events. The service may
    // refuse, in which case the advert stays up.
    void Close() {
        m_Service->CloseShowing();
        m_Queue.Deliver();
    }

    // Declared before the service that is built on it, so it is destroyed after it.
    ServiceCallbackQueue m_Queue;
    std::unique_ptr<SimulatedAdMediation> m_Service;
    std::vector<std::string> m_Events;
};

TEST_F(SimulatedAdvertsTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
    Start("rewarded=6");
    ASSERT_TRUE(m_Service->IsRewardedAdReady("r"));
    m_Service->ShowRewardedAd("r");
    Pass(2);
    // Closed after 2 of the 6 seconds, so no reward is due.
    Close();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"rewarded displayed", "rewarded hidden"}));
    EXPECT_FALSE(m_Service->IsRewardedAdReady("r")) << "a shown advert is used up";

    m_Service->LoadRewardedAd("r");
    // Long enough for the new load to finish. Its loaded event is then cleared so that the list
    // starts with the showing.
    Pass(1.5);
    m_Events.clear();
    m_Service->ShowRewardedAd("r");
    // Just past the 6 second length: the reward is earned, yet the advert does not close by
    // itself.
    Pass(6.1);
    ASSERT_NE(m_Service->Showing(), nullptr) << "the card stays until the person closes it";
    Close();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"rewarded displayed", "reward", "rewarded hidden"}));
    EXPECT_EQ(m_Service->Showing(), nullptr);
}

TEST_F(SimulatedAdvertsTest, AnInterstitialCannotBeClosedBeforeItsCloseButtonAppears) {
    Start("close=3");
    m_Service->ShowInterstitial("i");
    Pass(2.5);
    ASSERT_NE(m_Service->Showing(), nullptr);
    EXPECT_FALSE(m_Service->Showing()->CanClose());
    // At 2.5 of 3 seconds this request must have no effect. The final list proves it, as it holds
    // a single hidden event from the second request at 3.1 seconds.
    Close();
    EXPECT_NE(m_Service->Showing(), nullptr);
    Pass(0.6);
    Close();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"interstitial displayed", "interstitial hidden"}));
}

TEST_F(SimulatedAdvertsTest, SettingsSimulateTheServicesFaults) {
    struct Row {
        const char* settings;
        std::vector<std::string> expected;
    };
    // Each row is an event order that a listener must cope with: no hidden event after the reward,
    // two hidden events, or a reward arriving after the advert is gone. With fail=show nothing is
    // on screen, so the Close that follows must add no event.
    const Row rows[] = {
        {"fail=show", {"rewarded display failed"}},
        {"fail=no-end", {"rewarded displayed", "reward"}},
        {"fail=end-twice", {"rewarded displayed", "reward", "rewarded hidden", "rewarded hidden"}},
        {"fail=late-reward", {"rewarded displayed", "rewarded hidden", "reward"}},
    };
    for (const Row& row : rows) {
        // The advert lasts 2 seconds and 2.5 pass, so a reward is due in every row where the
        // advert is displayed.
        Start(std::string("rewarded=2,") + row.settings);
        m_Service->ShowRewardedAd("r");
        Pass(2.5);
        Close();
        EXPECT_EQ(m_Events, row.expected) << row.settings;
    }
}

TEST_F(SimulatedAdvertsTest, LoadsThatDoNotFillAreReportedAsFailures) {
    // Start is not used because it would request loads itself and clear their outcome. With a
    // delay of 0.5 the failure must be absent after 0.3 seconds and present after 0.6.
    auto settings = SimulatedAdSettings::Parse("fill=0,delay=0.5", "KELDRA_ADS");
    ASSERT_TRUE(settings);
    m_Service = std::make_unique<SimulatedAdMediation>(m_Queue, settings.Value());
    Record(m_Service->m_OnInterstitialLoadFailed, "interstitial load failed");
    m_Service->LoadInterstitial("i");
    Pass(0.3);
    EXPECT_TRUE(m_Events.empty()) << "a load takes its time";
    Pass(0.3);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"interstitial load failed"}));
    EXPECT_FALSE(m_Service->IsInterstitialReady("i"));
}

TEST(SimulatedAdSettingsTest, BadSettingsNameTheSourceAndTheSetting) {
    const std::pair<const char*, const char*> rows[] = {
        {"fill=2", "KELDRA_ADS: fill needs a share from 0 to 1"},
        {"delay=soon", "KELDRA_ADS: delay needs seconds"},
        {"fail=crash", "KELDRA_ADS: unknown failure 'crash'"},
        {"colour=red", "KELDRA_ADS: unknown setting 'colour'"},
        {"fill", "KELDRA_ADS: 'fill' is not key=value"},
    };
    // The source name given to Parse begins each message, so a person can tell whether the
    // variable or the command line was wrong.
    for (const auto& [text, expected] : rows) {
        auto parsed = SimulatedAdSettings::Parse(text, "KELDRA_ADS");
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.ErrorMessage().find(expected), std::string::npos) << parsed.ErrorMessage();
    }
    // Several failures are joined with "+", since the comma already separates settings. The
    // numbers compare exactly because 0.5 and 2 have exact binary forms.
    auto parsed = SimulatedAdSettings::Parse("fill=0.5,delay=2,fail=load+show", "--ads");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    EXPECT_EQ(parsed->fillRate, 0.5);
    EXPECT_EQ(parsed->loadDelay, 2);
    EXPECT_TRUE(parsed->failLoads && parsed->failShows);
}

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    // Parsing throws on a line that is not complete JSON, so a blank or split line fails the test
    // here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(JsonLinesAnalyticsTest, EveryEventIsOneLineWithTimeAndSession) {
    TempFolder folder;
    const auto file = folder / "analytics.jsonl";
    std::string firstSession;
    {
        // The inner scope ends the first session before the second one opens the same file, as a
        // relaunch would.
        JsonLinesAnalytics analytics(file);
        firstSession = analytics.SessionId();
        analytics.Initialize();
        analytics.SetCustomDimension01("PatternA");
        analytics.SendProgression({ProgressionStatus::COMPLETE, "LevelTimeTaken", "012", "", 12});
        analytics.SendAdEvent({AdAction::REWARD_RECEIVED, AdType::REWARDED_VIDEO, "default", "default"});
        analytics.SendDesign("Garden:Upgrade:1", std::nullopt);
    }
    JsonLinesAnalytics relaunched(file);
    relaunched.SendProgression({ProgressionStatus::START, "Level", "013", "", std::nullopt});
    EXPECT_NE(relaunched.SessionId(), firstSession);

    // The second object is still alive, so its line must reach the file without waiting for
    // destruction. Six lines are five from the first session plus one appended; opening the file
    // again must not clear it.
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines) {
        EXPECT_TRUE(line["time"].is_string());
        EXPECT_EQ(line["time"].get<std::string>().size(), 24u) << "2026-03-10T09:30:00.123Z";
    }
    EXPECT_EQ(lines[0]["session"], firstSession);
    EXPECT_EQ(lines[5]["session"], relaunched.SessionId());
    EXPECT_EQ(lines[1]["value"], "PatternA");
    // Comparing the whole object also rules out extra fields: the empty third name must be left
    // out, not written as empty text. The time is copied from the line itself because it cannot be
    // known in advance.
    EXPECT_EQ(lines[2], (nlohmann::json{{"time", lines[2]["time"]},
                                        {"session", firstSession},
                                        {"event", "progression"},
                                        {"status", "complete"},
                                        {"name1", "LevelTimeTaken"},
                                        {"name2", "012"},
                                        {"score", 12}}));
    EXPECT_EQ(lines[3]["action"], "reward-received");
    EXPECT_EQ(lines[3]["adType"], "rewarded-video");
    EXPECT_EQ(lines[4]["eventId"], "Garden:Upgrade:1");
    // A score of nullopt leaves the field out, whereas the 12 above is written as a number.
    EXPECT_FALSE(lines[5].contains("score"));
}

TEST(CardStoreReviewTest, RatingOrDismissingEndsTheFlow) {
    // Both ways of closing the card must finish the launch with code 0, so the caller cannot tell
    // a rating from a dismissal.
    for (bool rate : {true, false}) {
        ServiceCallbackQueue queue;
        CardStoreReview store(queue);
        ReviewRequest request = store.RequestReviewFlow();
        queue.Deliver();
        ASSERT_TRUE(request->IsDone());
        auto info = request->TakeResult();
        ASSERT_TRUE(info);
        ReviewLaunch launch = store.LaunchReviewFlow(info.Value());
        queue.Deliver();
        EXPECT_TRUE(store.IsCardShown());
        // The launch stays pending for as long as the card is up; only the person's answer, once
        // delivered, completes it.
        EXPECT_FALSE(launch->IsDone());
        if (rate)
            store.Rate(4);
        else
            store.Dismiss();
        queue.Deliver();
        EXPECT_FALSE(store.IsCardShown());
        EXPECT_TRUE(launch->IsDone());
        EXPECT_EQ(launch->ErrorCode(), 0);
    }
}

}  // namespace
}  // namespace keldra::engine
