/*
 * Runs a banner, an interstitial and a rewarded advert through the mediation service and tells
 * callers how a showing ended. AdInitialize() starts the service, whose ready event sets up the
 * banner and subscribes to and loads the other two. A start call stores the caller's callbacks,
 * raises a showing flag and arms a time limit before it shows the advert. The service's events, or
 * that limit, lower the flag and raise the callbacks; end handlers return at once when the flag is
 * down, so one showing ends once. Interstitials also wait out an interval that Update() counts
 * down.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/platform/PhoneServices.h"
#include "game/services/AnalyticsManager.h"

namespace keldra {

namespace {
engine::PhoneServices& Services() {
    return engine::PhoneServices::Get();
}

void SendProgression(engine::ProgressionStatus status, const char* name) {
    engine::ProgressionEvent event;
    event.status = status;
    event.name1 = name;
    Services().Analytics().SendProgression(event);
}

void SendAdEvent(int type, bool finish) {
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance()) analytics->AdEvent(type, finish);
}
}  // namespace

float AdManager::RetryDelay(int attempt) {
    // The delay doubles with each failed attempt and stops growing at the sixth: attempt 1 gives
    // 2, attempt 3 gives 8, attempts 6 and 9 both give 64.
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

engine::AdMediationService& AdManager::Service() const {
    return Services().Adverts();
}

const std::string& AdManager::InterstitialUnit() const {
    return Services().Deployment().InterstitialAdUnitId();
}

const std::string& AdManager::RewardedUnit() const {
    return Services().Deployment().RewardedAdUnitId();
}

template <class... Args>
void AdManager::Listen(engine::Event<Args...>& event, void (AdManager::*handler)()) {
    engine::Ref<AdManager> self(this);
    // The handlers take no parameters, so the lambda swallows whatever the event passes. The Ref
    // turns a late event into a no-op once the manager is gone.
    const engine::ListenerId id = event.Add([self, handler](Args...) {
        if (AdManager* manager = self.Get()) (manager->*handler)();
    });
    // The stopper holds a reference to the service's own event, so it may run only while that
    // service exists; StopListening() checks this first.
    m_StopListening.push_back([&event, id] { event.Remove(id); });
}

void AdManager::StopListening() {
    // A service replaced since (tests, a reload of the services) took its listeners with it.
    if (m_ListenedService == &Service()) {
        for (auto& stop : m_StopListening) stop();
    }
    // Dropped in either case, since the stoppers of a replaced service point at events that no
    // longer exist.
    m_StopListening.clear();
    m_ListenedService = nullptr;
}

void AdManager::OnDestroy() {
    StopListening();
}

void AdManager::AdInitialize() {
    // Makes a repeated call harmless to the listener list: the earlier subscriptions go before new
    // ones are added.
    StopListening();
    engine::AdMediationService& service = Service();
    m_ListenedService = &service;
    // Subscribed ahead of Initialize(), so a ready event raised during that call is still heard.
    Listen(service.m_OnInitialized, &AdManager::OnServiceReady);
    service.SetSdkKey(Services().Deployment().AdSdkKey());
    service.Initialize();
}

void AdManager::OnServiceReady() {
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    ShowBanner();
}

void AdManager::InitializeBannerAds() {
    const std::string& unit = Services().Deployment().BannerAdUnitId();
    Service().CreateBanner(unit, engine::BannerPosition::BOTTOM_CENTER);
    Service().SetBannerBackgroundColor(unit, engine::Color{0, 0, 0, 0});
}

void AdManager::ShowBanner() {
    Service().ShowBanner(Services().Deployment().BannerAdUnitId());
}

void AdManager::InitializeInterstitialAds() {
    engine::AdMediationService& service = Service();
    Listen(service.m_OnInterstitialLoaded, &AdManager::OnInterstitialLoaded);
    Listen(service.m_OnInterstitialLoadFailed, &AdManager::OnInterstitialLoadFailed);
    Listen(service.m_OnInterstitialDisplayed, &AdManager::OnInterstitialDisplayed);
    Listen(service.m_OnInterstitialDisplayFailed, &AdManager::OnInterstitialDisplayFailed);
    Listen(service.m_OnInterstitialHidden, &AdManager::OnInterstitialHidden);
    // The listeners stand before the first load, so an immediate answer is not missed.
    LoadInterstitial();
    // The first interstitial has to wait a full interval too, counted from here.
    RestartInterval();
}

void AdManager::InitializeRewardedAds() {
    engine::AdMediationService& service = Service();
    Listen(service.m_OnRewardedAdLoaded, &AdManager::OnRewardedAdLoaded);
    Listen(service.m_OnRewardedAdLoadFailed, &AdManager::OnRewardedAdLoadFailed);
    Listen(service.m_OnRewardedAdDisplayFailed, &AdManager::OnRewardedAdDisplayFailed);
    Listen(service.m_OnRewardedAdDisplayed, &AdManager::OnRewardedAdDisplayed);
    Listen(service.m_OnRewardedAdHidden, &AdManager::OnRewardedAdHidden);
    Listen(service.m_OnRewardedAdReceivedReward, &AdManager::OnRewardedAdReceivedReward);
    // Clicks change nothing.
    LoadRewardedAd();
}

void AdManager::LoadInterstitial() {
    Service().LoadInterstitial(InterstitialUnit());
    // StartAdInterstitial() measures the age of the loaded advert from this moment.
    m_LastLoadInterstitialAdTime = GetTime().GameTime();
}

void AdManager::LoadRewardedAd() {
    Service().LoadRewardedAd(RewardedUnit());
}

void AdManager::RestartInterval() {
    m_IsPassedInterval = false;
    m_Timer = static_cast<float>(adInterval);
}

void AdManager::ScheduleRetry(int attempt, void (AdManager::*load)()) {
    engine::Ref<AdManager> self(this);
    GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), RetryDelay(attempt),
                                engine::TimeKind::SCALED, [self, load] {
                                    if (AdManager* manager = self.Get()) (manager->*load)();
                                });
}

// Covers a showing for which the service reports no end: when the limit runs out, the
// display-failed handler closes it, so the flag does not block later adverts and the caller gets
// its answer. Real time is used so that the limit also runs out while game time stands still.
void AdManager::WatchShownAdvert(bool rewarded) {
    m_ShownAdvertLimit.Cancel();
    engine::Ref<AdManager> self(this);
    m_ShownAdvertLimit = GetRuntime().Timers().Start(
        engine::Ref<engine::Object>(this), SHOWN_ADVERT_END_LIMIT, engine::TimeKind::REAL, [self, rewarded] {
            AdManager* manager = self.Get();
            if (manager == nullptr) return;
            if (rewarded)
                manager->OnRewardedAdDisplayFailed();
            else
                manager->OnInterstitialDisplayFailed();
        });
}

void AdManager::Update() {
    // A timer at or below zero has already reported, so the flag is set once per
    // RestartInterval().
    if (m_Timer <= 0) return;
    // Game time: slow motion and freezes hold the interval back.
    m_Timer -= GetTime().DeltaTime();
    if (m_Timer <= 0) m_IsPassedInterval = true;
}

// onFinish is called whether or not an advert appears: after the showing if one starts, otherwise
// before this method returns. Callers can therefore put their next step in it.
void AdManager::StartAdInterstitial(std::function<void()> onFinish) {
    engine::AdMediationService& service = Service();
    const bool ready = service.IsInterstitialReady(InterstitialUnit());
    if (ready && m_IsPassedInterval && !m_IsShowingInterstitial && !m_IsShowingReward) {
        if (onFinish) m_OnFinishIntarstitialOnce.Add(std::move(onFinish));
        // Flag, callback and limit are in place before the show call, because the handlers ignore
        // events that arrive while the flag is down.
        m_IsShowingInterstitial = true;
        WatchShownAdvert(false);
        service.ShowInterstitial(InterstitialUnit());
        RestartInterval();
        return;
    }
    // A ready advert that could not be shown now is loaded again once its last load is old enough.
    if (ready && GetTime().GameTime() > m_LastLoadInterstitialAdTime + LOAD_INTERSTITIAL_AD_INTERVAL)
        LoadInterstitial();
    if (onFinish) onFinish();
}

// Without a ready advert, or while either kind is showing, onFailed runs at once and the callbacks
// of the running advert stay untouched. A second tap during an advert thus gets its own refusal.
void AdManager::StartAdReward(std::function<void()> onReceived, std::function<void()> onFailed) {
    engine::AdMediationService& service = Service();
    if (!service.IsRewardedAdReady(RewardedUnit()) || m_IsShowingReward || m_IsShowingInterstitial) {
        if (onFailed) onFailed();
        return;
    }
    if (onReceived) m_OnReceiveRewardOnce.Add(std::move(onReceived));
    if (onFailed) m_OnFailedRewardOnce.Add(std::move(onFailed));
    // A reward noted for an earlier advert must not pay for this one.
    m_IsRewardedBonus = false;
    m_IsShowingReward = true;
    WatchShownAdvert(true);
    service.ShowRewardedAd(RewardedUnit());
}

void AdManager::OnInterstitialLoaded() {
    m_RetryAttemptInterstitial = 0;
}

void AdManager::OnInterstitialLoadFailed() {
    // Raised before scheduling, so the first retry waits 2 and not 1; a successful load sets the
    // count back to 0.
    m_RetryAttemptInterstitial += 1;
    ScheduleRetry(m_RetryAttemptInterstitial, &AdManager::LoadInterstitial);
}

void AdManager::OnInterstitialDisplayed() {
    if (!m_IsShowingInterstitial) return;
    SendAdEvent(0, false);
    SendProgression(engine::ProgressionStatus::START, "AdInterstitial");
}

// The showing is closed before the callbacks run, so code they call already finds the flag down
// and the limit cancelled.
void AdManager::FinishInterstitial() {
    m_IsShowingInterstitial = false;
    m_ShownAdvertLimit.Cancel();
    m_OnFinishIntarstitialOnce.Raise();
}

// To the caller this is the same as a normal close; the difference is that no COMPLETE progression
// is sent.
void AdManager::OnInterstitialDisplayFailed() {
    if (!m_IsShowingInterstitial) return;
    FinishInterstitial();
    RestartInterval();
    LoadInterstitial();
}

void AdManager::OnInterstitialHidden() {
    if (!m_IsShowingInterstitial) return;
    FinishInterstitial();
    SendProgression(engine::ProgressionStatus::COMPLETE, "AdInterstitial");
    // The interval was already restarted at the show; starting it again here counts it from the
    // close.
    RestartInterval();
    LoadInterstitial();
}

void AdManager::OnRewardedAdLoaded() {
    m_RetryAttemptReward = 0;
}

void AdManager::OnRewardedAdLoadFailed() {
    m_RetryAttemptReward += 1;
    ScheduleRetry(m_RetryAttemptReward, &AdManager::LoadRewardedAd);
}

void AdManager::OnRewardedAdDisplayed() {
    if (!m_IsShowingReward) return;
    SendAdEvent(1, false);
    SendProgression(engine::ProgressionStatus::START, "AdReward");
}

void AdManager::OnRewardedAdReceivedReward() {
    // A reward reported after the close (or twice) pays nothing more.
    if (!m_IsShowingReward || m_IsRewardedBonus) return;
    // The reward is just noted here. The caller is paid in OnRewardedAdHidden(), once the advert
    // has left the screen.
    m_IsRewardedBonus = true;
    SendAdEvent(1, true);
    SendProgression(engine::ProgressionStatus::COMPLETE, "AdReward");
}

void AdManager::OnRewardedAdDisplayFailed() {
    if (!m_IsShowingReward) return;
    m_IsShowingReward = false;
    m_ShownAdvertLimit.Cancel();
    LoadRewardedAd();
    // The success callback is dropped before the failure is raised, or it would stay stored and
    // fire with a later advert's reward.
    m_OnReceiveRewardOnce.Clear();
    m_OnFailedRewardOnce.Raise();
}

void AdManager::OnRewardedAdHidden() {
    if (!m_IsShowingReward) return;
    m_IsShowingReward = false;
    m_ShownAdvertLimit.Cancel();
    LoadRewardedAd();
    // One of the two callback lists is raised and the other emptied, so a closed advert reports
    // either success or failure, not both.
    if (m_IsRewardedBonus) {
        m_OnFailedRewardOnce.Clear();
        m_OnReceiveRewardOnce.Raise();
    } else {
        m_OnReceiveRewardOnce.Clear();
        m_OnFailedRewardOnce.Raise();
    }
    // A rewarded advert that was closed also pushes the next interstitial back by a full interval;
    // one that failed to display does not.
    RestartInterval();
}

}  // namespace keldra
