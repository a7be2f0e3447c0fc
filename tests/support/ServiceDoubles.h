/*
 * Replaces the services that the game reaches through engine::PhoneServices with objects that
 * write down each request and let a test choose the reply. A test makes a ScopedServiceDoubles
 * first, runs the game code, then reads the public fields or gives an answer. A request changes a
 * double's fields at once, but a reply passed to Report reaches the game only when the callback
 * queue is delivered, so a test needs a delivery between giving an answer and checking its effect.
 * The services object owns the doubles; the guard keeps plain pointers to them.
 */
#pragma once
// Doubles of the phone's outside services for tests: a mediation service a test drives step by
// step (answers go through the real callback queue, so they arrive at the frame's delivery point),
// and recorders for analytics, attribution, the social network and the store's review flow.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PhoneServices.h"

namespace keldra::testing {

// Nothing here answers by itself: a load or show request is only recorded, and the game hears back
// when the test calls the matching Answer method. The test therefore also chooses the order, such
// as displayed, reward received, hidden.
class ScriptedAdMediation final : public engine::AdMediationService {
public:
    using engine::AdMediationService::AdMediationService;

    // --- what the game asked, in order ("LoadInterstitial test-interstitial", "ShowRewardedAd ...") ---
    std::vector<std::string> calls;
    std::string sdkKey;
    // Set by the Loaded answers and cleared by the Show calls, so one load allows one show. The
    // flags are shared by all units, as the ready queries ignore the unit they are given.
    bool interstitialReady = false;
    bool rewardedReady = false;

    // The key is kept apart from the call list, whose entry holds the name alone.
    void SetSdkKey(const std::string& key) override {
        sdkKey = key;
        calls.push_back("SetSdkKey");
    }
    void Initialize() override { calls.push_back("Initialize"); }
    void CreateBanner(const std::string& unit, engine::BannerPosition) override {
        calls.push_back("CreateBanner " + unit);
    }
    void SetBannerBackgroundColor(const std::string& unit, engine::Color) override {
        calls.push_back("SetBannerBackgroundColor " + unit);
    }
    void ShowBanner(const std::string& unit) override { calls.push_back("ShowBanner " + unit); }
    void LoadInterstitial(const std::string& unit) override { calls.push_back("LoadInterstitial " + unit); }
    // Ready queries are not added to the calls, so game code that polls does not disturb the
    // recorded order.
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& unit) override {
        interstitialReady = false;
        calls.push_back("ShowInterstitial " + unit);
    }
    void LoadRewardedAd(const std::string& unit) override { calls.push_back("LoadRewardedAd " + unit); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& unit) override {
        rewardedReady = false;
        calls.push_back("ShowRewardedAd " + unit);
    }

    // How many calls start with `prefix`.
    int Count(const std::string& prefix) const {
        // rfind with position 0 can match only at the start of the entry. With "LoadInterstitial
        // a" and "ShowInterstitial a" recorded, "Load" counts 1 and "Interstitial" counts 0. An
        // empty prefix counts every call.
        int count = 0;
        for (const std::string& call : calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    // --- the service's answers, delivered at the next frame ---
    void AnswerInitialized() { Report(m_OnInitialized); }
    void AnswerInterstitialLoaded() {
        // The flag turns true at once, before the queued callback runs, so the game's handler
        // already finds the advert ready when it is told of the load.
        interstitialReady = true;
        Report(m_OnInterstitialLoaded, Unit());
    }
    void AnswerInterstitialLoadFailed() {
        // A failed load leaves the ready flag as it was; a test that needs it false after an
        // earlier load must clear it.
        Report(m_OnInterstitialLoadFailed, Unit(), engine::AdErrorCode::NO_FILL);
    }
    void AnswerInterstitialDisplayed() { Report(m_OnInterstitialDisplayed, Unit()); }
    void AnswerInterstitialDisplayFailed() {
        Report(m_OnInterstitialDisplayFailed, Unit(), engine::AdErrorCode::DISPLAY_FAILED);
    }
    void AnswerInterstitialHidden() { Report(m_OnInterstitialHidden, Unit()); }
    void AnswerRewardedLoaded() {
        rewardedReady = true;
        Report(m_OnRewardedAdLoaded, Unit());
    }
    void AnswerRewardedLoadFailed() {
        Report(m_OnRewardedAdLoadFailed, Unit(), engine::AdErrorCode::NO_FILL);
    }
    void AnswerRewardedDisplayed() { Report(m_OnRewardedAdDisplayed, Unit()); }
    void AnswerRewardedDisplayFailed() {
        Report(m_OnRewardedAdDisplayFailed, Unit(), engine::AdErrorCode::DISPLAY_FAILED);
    }
    void AnswerRewardedHidden() { Report(m_OnRewardedAdHidden, Unit()); }
    void AnswerRewardReceived() { Report(m_OnRewardedAdReceivedReward, Unit(), std::string("coins"), 1); }

private:
    // Answers carry this fixed name, whatever unit the game asked for, so they cannot show whether
    // a handler tells units apart.
    static std::string Unit() { return "unit"; }
};

// Keeps what was sent in one list per kind. Order holds within a list, but not between, say, a
// progression and a design event.
class RecordingAnalytics final : public engine::AnalyticsService {
public:
    int initialized = 0;
    std::vector<std::string> dimensions;
    std::vector<engine::ProgressionEvent> progressions;
    std::vector<engine::AdEventData> adEvents;
    std::vector<std::string> designs;

    void Initialize() override { ++initialized; }
    void SetCustomDimension01(const std::string& dimension) override { dimensions.push_back(dimension); }
    void SendProgression(const engine::ProgressionEvent& event) override { progressions.push_back(event); }
    void SendAdEvent(const engine::AdEventData& event) override { adEvents.push_back(event); }
    // Only the event id is kept; the optional value is dropped.
    void SendDesign(const std::string& eventId, std::optional<float>) override { designs.push_back(eventId); }

    // "start Level 007", "complete LevelTimeTaken 012 12" ...
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& event : progressions) {
            std::string line = std::string(engine::ProgressionStatusName(event.status)) + " " + event.name1;
            if (!event.name2.empty()) line += " " + event.name2;
            if (!event.name3.empty()) line += " " + event.name3;
            // Tests whether a score is present, not its value, so a score of 0 still adds " 0".
            // Empty second and third names are skipped without leaving a gap.
            if (event.score) line += " " + std::to_string(*event.score);
            lines.push_back(line);
        }
        return lines;
    }
};

class RecordingAttribution final : public engine::AttributionService {
public:
    // Holds one entry per Start, so a test can see a repeated start as well as the settings
    // passed.
    std::vector<engine::AttributionConfig> starts;
    void Start(const engine::AttributionConfig& config) override { starts.push_back(config); }
};

class RecordingSocialNetwork final : public engine::SocialNetworkService {
public:
    using engine::SocialNetworkService::SocialNetworkService;
    bool initialized = false;
    bool initializeSucceeds = true;
    int activations = 0;
    std::function<void()> onInitialized;
    std::function<void(bool)> onGameShown;

    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> initializedCallback,
                    std::function<void(bool)> shownCallback) override {
        onInitialized = std::move(initializedCallback);
        onGameShown = std::move(shownCallback);
        // initializeSucceeds is read at delivery, so a test may still change it after the game has
        // called Initialize. The callback runs after a failure too; the game has to ask
        // IsInitialized to learn the outcome.
        Report([this] {
            initialized = initializeSucceeds;
            if (onInitialized) onInitialized();
        });
    }
    void ActivateApp() override { ++activations; }
    void ReportGameShown(bool shown) {
        Report([this, shown] {
            // Checked at delivery: with no callback stored by Initialize, the report is dropped.
            if (onGameShown) onGameShown(shown);
        });
    }
};

// Each operation is answered as the test says: done at the next delivery, with an error, or never.
class RecordingStoreReview final : public engine::StoreReviewService {
public:
    using engine::StoreReviewService::StoreReviewService;
    enum class Answer { OK, ERROR, NO_RESULT, NEVER };
    Answer requestAnswer = Answer::OK;
    Answer launchAnswer = Answer::OK;
    int requests = 0;
    int launches = 0;

    engine::ReviewRequest RequestReviewFlow() override {
        ++requests;
        auto operation = std::make_shared<engine::ServiceOperation<engine::ReviewInfo>>();
        // Copied now, so changing requestAnswer later affects the next request and not this one.
        Answer answer = requestAnswer;
        // The queued reply shares ownership of the operation, which keeps it alive even if the
        // caller drops its handle. NEVER matches no branch, so the operation stays unanswered.
        Report([operation, answer] {
            if (answer == Answer::OK)
                operation->Complete({"flow"});
            else if (answer == Answer::ERROR)
                operation->Fail(-100);
            else if (answer == Answer::NO_RESULT)
                operation->CompleteWithoutResult();
        });
        return operation;
    }
    engine::ReviewLaunch LaunchReviewFlow(const engine::ReviewInfo&) override {
        ++launches;
        auto operation = std::make_shared<engine::ServiceOperation<engine::ReviewLaunched>>();
        Answer answer = launchAnswer;
        Report([operation, answer] {
            // A launch has no data to return, so NO_RESULT completes just as OK does.
            if (answer == Answer::OK || answer == Answer::NO_RESULT)
                operation->Complete({});
            else if (answer == Answer::ERROR)
                operation->Fail(-100);
        });
        return operation;
    }
};

// Installs the doubles for the length of a test; the silent services return afterwards.
class ScopedServiceDoubles {
public:
    ScopedServiceDoubles() {
        engine::PhoneServices& services = engine::PhoneServices::Get();
        auto adverts = std::make_unique<ScriptedAdMediation>(services.Callbacks());
        auto analytics = std::make_unique<RecordingAnalytics>();
        auto attribution = std::make_unique<RecordingAttribution>();
        auto network = std::make_unique<RecordingSocialNetwork>(services.Callbacks());
        auto review = std::make_unique<RecordingStoreReview>(services.Callbacks());
        // The plain pointers must be taken before the moves below, which leave the unique_ptrs
        // empty.
        m_Adverts = adverts.get();
        m_Analytics = analytics.get();
        m_Attribution = attribution.get();
        m_Network = network.get();
        m_Review = review.get();
        services.SetAdverts(std::move(adverts));
        services.SetAnalytics(std::move(analytics));
        services.SetAttribution(std::move(attribution));
        services.SetSocialNetwork(std::move(network));
        services.SetStoreReview(std::move(review));
    }
    // Puts back the silent services, not whatever was installed before, so guards must not be
    // nested. References from the accessors must not be used after this.
    ~ScopedServiceDoubles() { engine::PhoneServices::Get().UseSilentServices(); }
    // A copy would uninstall the doubles when it ended, while the first guard was still in use.
    ScopedServiceDoubles(const ScopedServiceDoubles&) = delete;
    ScopedServiceDoubles& operator=(const ScopedServiceDoubles&) = delete;

    ScriptedAdMediation& Adverts() { return *m_Adverts; }
    RecordingAnalytics& Analytics() { return *m_Analytics; }
    RecordingAttribution& Attribution() { return *m_Attribution; }
    RecordingSocialNetwork& Network() { return *m_Network; }
    RecordingStoreReview& Review() { return *m_Review; }

private:
    ScriptedAdMediation* m_Adverts;
    RecordingAnalytics* m_Analytics;
    RecordingAttribution* m_Attribution;
    RecordingSocialNetwork* m_Network;
    RecordingStoreReview* m_Review;
};

}  // namespace keldra::testing
