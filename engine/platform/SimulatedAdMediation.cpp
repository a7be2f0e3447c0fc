/*
 * Plays an advert service against the clock, with failures that can be switched on by a settings
 * text. A load call starts a countdown in the slot of its format; Tick runs it down and marks the
 * slot ready or reports a failure. Showing uses up the ready slot and opens m_Showing, which both
 * formats share; Tick then adds up the watched time and grants the reward, and CloseShowing ends
 * it. Without calls to Tick no initialisation, load or reward ever completes.
 */
#include "engine/platform/SimulatedAdMediation.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
// Empty parts are dropped, so "a,,b," gives "a" and "b", and an empty text gives nothing. The
// parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool ParseSeconds(std::string_view text, double& out) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters fail, as in "5s". Writing !(value >= 0) instead of value < 0 also
    // rejects NaN, which from_chars can read. `out` keeps its old value on failure.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0) || value > 3600)
        return false;
    out = value;
    return true;
}

// Kinds are joined with '+' because ',' already separates the settings: "fail=load+no-end" sets
// failLoads and neverEnd. Flags are only switched on, so a second fail setting adds to the first.
Status ApplyFailures(std::string_view kinds, SimulatedAdSettings& settings, const std::string& where) {
    for (std::string_view kind : Split(kinds, '+')) {
        if (kind == "load")
            settings.failLoads = true;
        else if (kind == "show")
            settings.failShows = true;
        else if (kind == "no-end")
            settings.neverEnd = true;
        else if (kind == "end-twice")
            settings.endTwice = true;
        else if (kind == "late-reward")
            settings.lateReward = true;
        else
            return Error{where + ": unknown failure '" + std::string(kind) +
                         "' (load, show, no-end, end-twice, late-reward)"};
    }
    return {};
}

Status ApplySetting(std::string_view key, std::string_view value, SimulatedAdSettings& settings,
                    const std::string& where) {
    auto seconds = [&](double& field) -> Status {
        if (!ParseSeconds(value, field))
            return Error{where + ": " + std::string(key) + " needs seconds (0 to 3600)"};
        return {};
    };
    if (key == "fill") {
        double rate = 0;
        // ParseSeconds serves here as a check for a non-negative number; the tighter limit
        // follows, so 1.5 parses but is refused.
        if (!ParseSeconds(value, rate) || rate > 1) return Error{where + ": fill needs a share from 0 to 1"};
        settings.fillRate = rate;
        return {};
    }
    if (key == "delay") return seconds(settings.loadDelay);
    if (key == "interstitial") return seconds(settings.interstitialLength);
    if (key == "rewarded") return seconds(settings.rewardedLength);
    if (key == "close") return seconds(settings.interstitialCloseAfter);
    if (key == "fail") return ApplyFailures(value, settings, where);
    if (key == "seed") {
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), settings.seed);
        if (error != std::errc() || end != value.data() + value.size())
            return Error{where + ": seed needs a whole number"};
        return {};
    }
    return Error{where + ": unknown setting '" + std::string(key) +
                 "' (fill, delay, interstitial, rewarded, close, fail, seed)"};
}
}  // namespace

// Settings not named keep their defaults, and the first bad pair ends the parse with an error,
// discarding what was already applied. When a key other than fail is repeated, the last one wins.
Result<SimulatedAdSettings> SimulatedAdSettings::Parse(std::string_view text, std::string_view source) {
    SimulatedAdSettings settings;
    const std::string where(source);
    for (std::string_view pair : Split(text, ',')) {
        size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return Error{where + ": '" + std::string(pair) + "' is not key=value"};
        if (Status status = ApplySetting(pair.substr(0, equals), pair.substr(equals + 1), settings, where);
            !status)
            return status.GetError();
    }
    return settings;
}

// The fill draws have a generator of their own, so the same seed and order of loads give the same
// fills whatever else draws random numbers.
SimulatedAdMediation::SimulatedAdMediation(ServiceCallbackQueue& callbacks, SimulatedAdSettings settings)
    : AdMediationService(callbacks), m_Settings(settings), m_Fill(settings.seed) {}

void SimulatedAdMediation::SetSdkKey(const std::string& sdkKey) {
    m_HasSdkKey = !sdkKey.empty();
}

// Repeated calls are ignored, during the countdown as well as after it. Completion is reported
// from Tick, even with a delay of 0.
void SimulatedAdMediation::Initialize() {
    if (m_Initialized || m_Initializing) return;
    if (!m_HasSdkKey) LogWarning("simulated adverts: initialised without an SDK key");
    m_Initializing = true;
    m_InitializeLeft = m_Settings.initializeDelay;
    LogInfo("simulated adverts: fill ", m_Settings.fillRate, ", loads take ", m_Settings.loadDelay, " s");
}

void SimulatedAdMediation::CreateBanner(const std::string&, BannerPosition) {
    m_BannerCreated = true;
}

void SimulatedAdMediation::SetBannerBackgroundColor(const std::string&, Color) {}

void SimulatedAdMediation::ShowBanner(const std::string&) {
    // Showing before CreateBanner is ignored and not remembered for later.
    if (m_BannerCreated) m_BannerShown = true;
}

void SimulatedAdMediation::StartLoad(Slot& slot, const std::string& unit) {
    // A load while one runs or one is ready changes nothing, as with a real service.
    if (slot.loading || slot.ready) return;
    slot.unit = unit;
    slot.loading = true;
    slot.loadLeft = m_Settings.loadDelay;
}

void SimulatedAdMediation::LoadInterstitial(const std::string& unit) {
    StartLoad(m_Interstitial, unit);
}

void SimulatedAdMediation::LoadRewardedAd(const std::string& unit) {
    StartLoad(m_Rewarded, unit);
}

// The one interstitial slot belongs to the unit that started its load: while A is loading or
// ready, a load for B is ignored and B is not ready.
bool SimulatedAdMediation::IsInterstitialReady(const std::string& unit) const {
    return m_Interstitial.ready && m_Interstitial.unit == unit;
}

bool SimulatedAdMediation::IsRewardedAdReady(const std::string& unit) const {
    return m_Rewarded.ready && m_Rewarded.unit == unit;
}

void SimulatedAdMediation::ShowInterstitial(const std::string& unit) {
    Show(m_Interstitial, SimulatedAdFormat::INTERSTITIAL, unit);
}

void SimulatedAdMediation::ShowRewardedAd(const std::string& unit) {
    Show(m_Rewarded, SimulatedAdFormat::REWARDED, unit);
}

void SimulatedAdMediation::Show(Slot& slot, SimulatedAdFormat format, const std::string& unit) {
    const bool interstitial = format == SimulatedAdFormat::INTERSTITIAL;
    auto& displayFailed = interstitial ? m_OnInterstitialDisplayFailed : m_OnRewardedAdDisplayFailed;
    // One advert can be open at a time across both formats. A show refused here leaves a ready
    // slot ready.
    if (!slot.ready || slot.unit != unit || m_Showing) {
        Report(displayFailed, unit, AdErrorCode::NOT_READY);
        return;
    }
    // Cleared before the forced failure below, so a failed show also uses up the advert and a new
    // load is needed.
    slot.ready = false;
    if (m_Settings.failShows) {
        Report(displayFailed, unit, AdErrorCode::DISPLAY_FAILED);
        return;
    }
    SimulatedAdvertShowing showing;
    showing.format = format;
    showing.unit = unit;
    showing.length = interstitial ? m_Settings.interstitialLength : m_Settings.rewardedLength;
    // Closing is capped at the advert's length: a close time of 5 s on a 3 s advert becomes 3 s.
    showing.closeAfter = interstitial ? std::min(m_Settings.interstitialCloseAfter, showing.length)
                                      : std::min(m_Settings.rewardedCloseAfter, showing.length);
    m_Showing = showing;
    Report(interstitial ? m_OnInterstitialDisplayed : m_OnRewardedAdDisplayed, unit);
}

void SimulatedAdMediation::CloseShowing() {
    if (!m_Showing || !m_Showing->CanClose()) return;
    // The copy keeps the unit and watched time for the reports, since reset() destroys the
    // original.
    SimulatedAdvertShowing showing = *m_Showing;
    m_Showing.reset();
    // The advert leaves the screen, but neither its end nor a late reward is reported.
    if (m_Settings.neverEnd) return;
    ReportHidden(showing);
    if (m_Settings.endTwice) ReportHidden(showing);
    // Tick held this reward back; it now follows the hidden report, and an advert closed before it
    // was watched earns none.
    if (m_Settings.lateReward && showing.format == SimulatedAdFormat::REWARDED && showing.IsWatched())
        Report(m_OnRewardedAdReceivedReward, showing.unit, std::string("coins"), 1);
}

void SimulatedAdMediation::ReportHidden(const SimulatedAdvertShowing& showing) {
    if (showing.format == SimulatedAdFormat::INTERSTITIAL)
        Report(m_OnInterstitialHidden, showing.unit);
    else
        Report(m_OnRewardedAdHidden, showing.unit);
}

void SimulatedAdMediation::TickLoad(Slot& slot, SimulatedAdFormat format, double seconds) {
    if (!slot.loading) return;
    slot.loadLeft -= seconds;
    // With a delay of 2 s and ticks of 0.5 s the load ends on the fourth tick. A delay of 0 still
    // waits for the next tick.
    if (slot.loadLeft > 0) return;
    slot.loading = false;
    const bool interstitial = format == SimulatedAdFormat::INTERSTITIAL;
    // Forced failures return before the fill draw, so they take no number from m_Fill.
    if (m_Settings.failLoads) {
        Report(interstitial ? m_OnInterstitialLoadFailed : m_OnRewardedAdLoadFailed, slot.unit,
               AdErrorCode::NETWORK);
        return;
    }
    // Value() is in [0, 1]; a fill rate of 1 always fills and 0 never does.
    const bool fills = m_Settings.fillRate >= 1 || m_Fill.Value() < m_Settings.fillRate;
    // The separate test for a rate of 1 matters because a draw of exactly 1 would fail the
    // less-than comparison.
    if (!fills) {
        Report(interstitial ? m_OnInterstitialLoadFailed : m_OnRewardedAdLoadFailed, slot.unit,
               AdErrorCode::NO_FILL);
        return;
    }
    slot.ready = true;
    Report(interstitial ? m_OnInterstitialLoaded : m_OnRewardedAdLoaded, slot.unit);
}

void SimulatedAdMediation::Tick(double realSeconds) {
    if (m_Initializing) {
        m_InitializeLeft -= realSeconds;
        if (m_InitializeLeft <= 0) {
            m_Initializing = false;
            m_Initialized = true;
            Report(m_OnInitialized);
        }
    }
    TickLoad(m_Interstitial, SimulatedAdFormat::INTERSTITIAL, realSeconds);
    TickLoad(m_Rewarded, SimulatedAdFormat::REWARDED, realSeconds);
    if (!m_Showing) return;
    // Comparing the state before and after the time is added picks out the one tick that crosses
    // the watched mark, so the reward is not granted again on later ticks.
    const bool wasWatched = m_Showing->IsWatched();
    m_Showing->elapsed += realSeconds;
    if (m_Showing->format != SimulatedAdFormat::REWARDED || wasWatched || !m_Showing->IsWatched()) return;
    m_Showing->rewardGranted = true;
    // With lateReward the grant is recorded now, but the report is left to CloseShowing.
    if (!m_Settings.lateReward)
        Report(m_OnRewardedAdReceivedReward, m_Showing->unit, std::string("coins"), 1);
}

}  // namespace keldra::engine
