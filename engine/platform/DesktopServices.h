#pragma once
// Desktop stand-ins for analytics, install attribution, the social network and the store's
// review flow, each doing something a person can see: analytics lines in a file readable with
// jq, log lines, and a small review card drawn over the game (SimulatedReviewCard).
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/Analytics.h"
#include "engine/platform/StoreReview.h"

namespace keldra::engine {

inline constexpr std::string_view ANALYTICS_FILE_NAME = "analytics.jsonl";

// One JSON object per line, appended to analytics.jsonl in the data folder:
//   {"time":"2026-03-10T09:30:00.123Z","session":"3f2a...","event":"progression","status":"start",
//    "name1":"Level","name2":"007"}
// "event" is one of initialize, custom_dimension, progression, ad, design. Every launch gets a new
// session id.
class JsonLinesAnalytics final : public AnalyticsService {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file);

    void Initialize() override;
    void SetCustomDimension01(const std::string& dimension) override;
    void SendProgression(const ProgressionEvent& event) override;
    void SendAdEvent(const AdEventData& event) override;
    void SendDesign(const std::string& eventId, std::optional<float> value) override;

    const std::string& SessionId() const { return m_SessionId; }
    const std::filesystem::path& File() const { return m_File; }

private:
    void Append(const std::string& event, nlohmann::json fields);

    std::filesystem::path m_File;
    std::string m_SessionId;
    bool m_ReportedWriteError = false;
};

// Logs its start once (never the app token).
class LoggingAttribution final : public AttributionService {
public:
    void Start(const AttributionConfig& config) override;

private:
    bool m_Started = false;
};

// Initialises at the next delivery and logs it once; activation is logged once per launch.
class LoggingSocialNetwork final : public SocialNetworkService {
public:
    using SocialNetworkService::SocialNetworkService;
    bool IsInitialized() const override { return m_Initialized; }
    void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onGameShown) override;
    void ActivateApp() override;

private:
    bool m_Initialized = false;
    bool m_Activated = false;
};

// The request completes at once; launching shows the review card until the person rates or
// dismisses it, and both end the flow.
class CardStoreReview final : public StoreReviewService {
public:
    using StoreReviewService::StoreReviewService;
    ReviewRequest RequestReviewFlow() override;
    ReviewLaunch LaunchReviewFlow(const ReviewInfo& info) override;

    bool IsCardShown() const { return m_Pending != nullptr; }
    // 1 to 5 stars.
    void Rate(int stars);
    void Dismiss();

private:
    void Finish(const std::string& outcome);
    ReviewLaunch m_Pending;
};

}  // namespace keldra::engine
