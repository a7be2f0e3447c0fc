#pragma once
// The desktop stand-in for the advert mediation service. Loads complete after a short real-time
// delay and fill at a set rate; a shown advert is a full-screen placeholder card drawn over the
// game (SimulatedAdvertCard) with a countdown. An interstitial's close button appears after a few
// seconds; a rewarded advert runs longer and grants its reward only when watched to the end, so
// closing it early is a failure. The banner is a strip at the bottom of the screen.
//
// Settings come from `--ads` or KELDRA_ADS, as comma-separated key=value pairs:
//   fill=0.8          share of loads that fill (0..1, default 1)
//   delay=1.5         seconds a load takes (default 1)
//   interstitial=5    seconds an interstitial counts down (default 5)
//   rewarded=15       seconds a rewarded advert counts down (default 15)
//   close=3           seconds before an interstitial can be closed (default 3)
//   fail=KIND+KIND    faults to simulate: load (every load fails with a network error),
//                     show (every show fails to display), no-end (a closed advert reports
//                     nothing), end-twice (a close is reported twice), late-reward (a rewarded
//                     advert's reward is reported after its close)
//   seed=N            seed of the fill draw (default 1)
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Random.h"

namespace keldra::engine {

inline constexpr const char* ADS_SETTINGS_VARIABLE = "KELDRA_ADS";

struct SimulatedAdSettings {
    double fillRate = 1;
    double loadDelay = 1;
    double interstitialLength = 5;
    double rewardedLength = 15;
    double interstitialCloseAfter = 3;
    // Rewarded adverts may be closed at once: the player gives up the reward.
    double rewardedCloseAfter = 1;
    double initializeDelay = 0.3;
    bool failLoads = false;
    bool failShows = false;
    bool neverEnd = false;
    bool endTwice = false;
    bool lateReward = false;
    uint64_t seed = 1;

    // `source` names where the text came from (the option or the variable) in errors.
    static Result<SimulatedAdSettings> Parse(std::string_view text, std::string_view source);
};

enum class SimulatedAdFormat { INTERSTITIAL, REWARDED };

// What the card shows while an advert runs.
struct SimulatedAdvertShowing {
    SimulatedAdFormat format = SimulatedAdFormat::INTERSTITIAL;
    std::string unit;
    double elapsed = 0;
    double length = 0;
    double closeAfter = 0;
    bool rewardGranted = false;

    double SecondsLeft() const { return length > elapsed ? length - elapsed : 0; }
    bool CanClose() const { return elapsed >= closeAfter; }
    bool IsWatched() const { return elapsed >= length; }
};

class SimulatedAdMediation final : public AdMediationService {
public:
    SimulatedAdMediation(ServiceCallbackQueue& callbacks, SimulatedAdSettings settings);

    void SetSdkKey(const std::string& sdkKey) override;
    void Initialize() override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unit, Color color) override;
    void ShowBanner(const std::string& unit) override;
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) const override;
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override;
    void ShowRewardedAd(const std::string& unit) override;

    // Real time passes (the frame's unscaled time).
    void Tick(double realSeconds);

    // --- what the placeholder screens read and do ---
    const SimulatedAdvertShowing* Showing() const { return m_Showing ? &*m_Showing : nullptr; }
    // The person closes the card (only once it can be closed).
    void CloseShowing();
    bool IsBannerShown() const { return m_BannerShown; }
    const SimulatedAdSettings& Settings() const { return m_Settings; }

private:
    struct Slot {
        std::string unit;
        bool loading = false;
        bool ready = false;
        double loadLeft = 0;
    };
    void StartLoad(Slot& slot, const std::string& unit);
    void TickLoad(Slot& slot, SimulatedAdFormat format, double seconds);
    void Show(Slot& slot, SimulatedAdFormat format, const std::string& unit);
    void ReportHidden(const SimulatedAdvertShowing& showing);

    SimulatedAdSettings m_Settings;
    Random m_Fill;
    bool m_HasSdkKey = false;
    bool m_Initializing = false;
    bool m_Initialized = false;
    double m_InitializeLeft = 0;
    bool m_BannerCreated = false;
    bool m_BannerShown = false;
    Slot m_Interstitial;
    Slot m_Rewarded;
    std::optional<SimulatedAdvertShowing> m_Showing;
};

}  // namespace keldra::engine
