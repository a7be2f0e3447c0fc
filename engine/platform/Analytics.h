#pragma once
// The three outside services that hear about the player's progress: the analytics service, the
// install-attribution service and the social network. None of them answers the game except the
// social network's two callbacks, which arrive at the frame's service delivery point.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/ServiceCallbacks.h"

namespace keldra::engine {

enum class ProgressionStatus { START, COMPLETE, FAIL };
enum class AdAction { SHOW, REWARD_RECEIVED };
enum class AdType { INTERSTITIAL, REWARDED_VIDEO };

const char* ProgressionStatusName(ProgressionStatus status);
const char* AdActionName(AdAction action);
const char* AdTypeName(AdType type);

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::START;
    std::string name1;
    std::string name2;  // empty: not sent
    std::string name3;  // empty: not sent
    std::optional<int> score;
    bool operator==(const ProgressionEvent&) const = default;
};

struct AdEventData {
    AdAction action = AdAction::SHOW;
    AdType type = AdType::INTERSTITIAL;
    std::string sdkName;
    std::string placement;
    bool operator==(const AdEventData&) const = default;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void SetCustomDimension01(const std::string& dimension) = 0;
    virtual void SendProgression(const ProgressionEvent& event) = 0;
    virtual void SendAdEvent(const AdEventData& event) = 0;
    // A design event: an event id of colon-separated parts and an optional value (the garden).
    virtual void SendDesign(const std::string& eventId, std::optional<float> value) = 0;
};

enum class AttributionEnvironment { SANDBOX, PRODUCTION };
enum class AttributionLogLevel { VERBOSE, DEBUG, INFO, WARN, ERROR, SUPPRESS };

struct AttributionConfig {
    std::string appToken;  // a deployment setting: never logged
    AttributionEnvironment environment = AttributionEnvironment::SANDBOX;
    AttributionLogLevel logLevel = AttributionLogLevel::INFO;
    bool launchDeferredDeeplink = false;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start(const AttributionConfig& config) = 0;
};

class SocialNetworkService {
public:
    explicit SocialNetworkService(ServiceCallbackQueue& callbacks) : m_Callbacks(&callbacks) {}
    virtual ~SocialNetworkService() { m_Callbacks->DropFrom(this); }
    SocialNetworkService(const SocialNetworkService&) = delete;
    SocialNetworkService& operator=(const SocialNetworkService&) = delete;

    virtual bool IsInitialized() const = 0;
    // `onInitialized` follows once the service has tried; `onGameShown(false)` when it covers
    // the game with a screen of its own, `onGameShown(true)` when the game shows again.
    virtual void Initialize(std::function<void()> onInitialized,
                            std::function<void(bool isGameShown)> onGameShown) = 0;
    virtual void ActivateApp() = 0;

protected:
    void Report(std::function<void()> callback) { m_Callbacks->Post(this, std::move(callback)); }

private:
    ServiceCallbackQueue* m_Callbacks;
};

// Services that take everything and say nothing: the process default until the app installs the
// real ones, for tools and tests that do not look.
class SilentAnalytics final : public AnalyticsService {
public:
    void Initialize() override {}
    void SetCustomDimension01(const std::string&) override {}
    void SendProgression(const ProgressionEvent&) override {}
    void SendAdEvent(const AdEventData&) override {}
    void SendDesign(const std::string&, std::optional<float>) override {}
};
class SilentAttribution final : public AttributionService {
public:
    void Start(const AttributionConfig&) override {}
};
class SilentSocialNetwork final : public SocialNetworkService {
public:
    using SocialNetworkService::SocialNetworkService;
    bool IsInitialized() const override { return false; }
    void Initialize(std::function<void()>, std::function<void(bool)>) override {}
    void ActivateApp() override {}
};

}  // namespace keldra::engine
