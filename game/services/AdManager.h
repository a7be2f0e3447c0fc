#pragma once
// Drives the three advert formats through the phone's advert mediation service: the banner at
// the bottom of the screen, interstitials between levels (never two within adInterval seconds of
// game time), and rewarded adverts the player chooses to watch. Failed loads are retried with a
// growing delay; the service's answers become one-shot callbacks for the caller, so a rewarded
// advert always ends in exactly one of its two callbacks.
//
// The service is not trusted to end what it shows: an end reported twice, or a reward reported
// after the close, pays once and calls one callback once; a shown advert whose end never comes
// counts as failed to display after SHOWN_ADVERT_END_LIMIT seconds of real time, so no flow waits
// for ever behind the loading overlay.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scheduler.h"
#include "game/core/Singleton.h"

namespace keldra::engine {
class AdMediationService;
}

namespace keldra {

class AdManager : public Singleton<AdManager> {
public:
    // Least time between two interstitial load requests made by StartAdInterstitial.
    static constexpr float LOAD_INTERSTITIAL_AD_INTERVAL = 10.0f;
    // Real seconds after which a shown advert that never ended counts as failed to display. Far
    // longer than any advert runs, so only a service that lost the end reaches it.
    static constexpr double SHOWN_ADVERT_END_LIMIT = 180.0;
    // Least time between interstitials; the player record's start-up sets it to 10.
    static inline int adInterval = 20;

    // Game seconds before the next load after `attempt` consecutive failures: 2^min(6, attempt).
    static float RetryDelay(int attempt);

    // Once at start-up, after analytics: hands the service its SDK key and asks it to start.
    void AdInitialize();
    void InitializeBannerAds();
    void ShowBanner();

    // Shows an interstitial when one is ready and the interval has passed; `onFinish` runs when
    // it is over, or at once when none is shown.
    void StartAdInterstitial(std::function<void()> onFinish);
    // Shows a rewarded advert; exactly one callback runs: `onReceived` only when the reward was
    // granted. With nothing loaded `onFailed` runs before this returns.
    void StartAdReward(std::function<void()> onReceived, std::function<void()> onFailed);

    // For tests and the developer tools.
    bool IsPassedInterval() const { return m_IsPassedInterval; }
    float GetTimer() const { return m_Timer; }
    int GetRetryAttemptInterstitial() const { return m_RetryAttemptInterstitial; }
    int GetRetryAttemptReward() const { return m_RetryAttemptReward; }

    void Update() override;
    void OnDestroy() override;

private:
    engine::AdMediationService& Service() const;
    const std::string& InterstitialUnit() const;
    const std::string& RewardedUnit() const;
    void OnServiceReady();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void RestartInterval();
    void ScheduleRetry(int attempt, void (AdManager::*load)());
    void WatchShownAdvert(bool rewarded);

    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed();
    void OnInterstitialDisplayed();
    void OnInterstitialDisplayFailed();
    void OnInterstitialHidden();
    void OnRewardedAdLoaded();
    void OnRewardedAdLoadFailed();
    void OnRewardedAdDisplayed();
    void OnRewardedAdReceivedReward();
    void OnRewardedAdDisplayFailed();
    void OnRewardedAdHidden();
    void FinishInterstitial();

    template <class... Args>
    void Listen(engine::Event<Args...>& event, void (AdManager::*handler)());
    void StopListening();

    double m_LastLoadInterstitialAdTime = 0;
    int m_RetryAttemptInterstitial = 0;
    int m_RetryAttemptReward = 0;
    bool m_IsPassedInterval = false;
    bool m_IsRewardedBonus = false;
    float m_Timer = 0;
    engine::OnceEvent<> m_OnFinishIntarstitialOnce;
    engine::OnceEvent<> m_OnReceiveRewardOnce;
    engine::OnceEvent<> m_OnFailedRewardOnce;

    // An advert of that format is on screen and its end has not been reported yet; ends reported
    // at any other time are ignored.
    bool m_IsShowingInterstitial = false;
    bool m_IsShowingReward = false;
    engine::TimerHandle m_ShownAdvertLimit;
    engine::AdMediationService* m_ListenedService = nullptr;
    std::vector<std::function<void()>> m_StopListening;
};

}  // namespace keldra
