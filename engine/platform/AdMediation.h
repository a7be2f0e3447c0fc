#pragma once
// The advert mediation service: one banner, interstitial adverts and rewarded adverts, each
// identified by its advert unit. Requests return at once; every answer arrives later as one of
// the events below, raised on the main thread when the frame delivers the service callbacks.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/platform/ServiceCallbacks.h"

namespace keldra::engine {

enum class BannerPosition { TOP_CENTER, BOTTOM_CENTER };

// Error codes a service may report; any other number is passed on unchanged.
struct AdErrorCode {
    static constexpr int NO_FILL = 204;
    static constexpr int NETWORK = -1009;
    static constexpr int NOT_READY = -24;
    static constexpr int DISPLAY_FAILED = -23;
    static constexpr int TIMED_OUT = -1001;
};

class AdMediationService {
public:
    explicit AdMediationService(ServiceCallbackQueue& callbacks) : m_Callbacks(&callbacks) {}
    virtual ~AdMediationService() { m_Callbacks->DropFrom(this); }
    AdMediationService(const AdMediationService&) = delete;
    AdMediationService& operator=(const AdMediationService&) = delete;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // No advert units are passed; m_OnInitialized follows when the service is ready.
    virtual void Initialize() = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    Event<> m_OnInitialized;

    Event<const std::string&> m_OnInterstitialLoaded;
    Event<const std::string&, int> m_OnInterstitialLoadFailed;
    Event<const std::string&> m_OnInterstitialDisplayed;
    Event<const std::string&, int> m_OnInterstitialDisplayFailed;
    Event<const std::string&> m_OnInterstitialHidden;

    Event<const std::string&> m_OnRewardedAdLoaded;
    Event<const std::string&, int> m_OnRewardedAdLoadFailed;
    Event<const std::string&, int> m_OnRewardedAdDisplayFailed;
    Event<const std::string&> m_OnRewardedAdDisplayed;
    Event<const std::string&> m_OnRewardedAdClicked;
    Event<const std::string&> m_OnRewardedAdHidden;
    // Unit, reward label and amount.
    Event<const std::string&, const std::string&, int> m_OnRewardedAdReceivedReward;

protected:
    // Raises an event later, at the frame's delivery point.
    template <class... Args, class... Values>
    void Report(Event<Args...>& event, Values... values) {
        m_Callbacks->Post(this, [&event, values...] { event.Raise(values...); });
    }
    ServiceCallbackQueue& Callbacks() const { return *m_Callbacks; }

private:
    ServiceCallbackQueue* m_Callbacks;
};

// The service before the app installs one: it never becomes ready, so nothing is ever shown and
// every caller's failure path runs.
class SilentAdMediation final : public AdMediationService {
public:
    using AdMediationService::AdMediationService;
    void SetSdkKey(const std::string&) override {}
    void Initialize() override {}
    void CreateBanner(const std::string&, BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void ShowBanner(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&) override {}
};

}  // namespace keldra::engine
