/*
 * Carries out the desktop services by writing to a file or the log. Each analytics call builds a
 * JSON object of its own fields and passes it to Append, which adds the common ones and writes a
 * line. Attribution and the social network use flags so that repeated calls do nothing. The review
 * flow hands out shared operations and completes them through Report; m_Pending holds the one
 * whose card is up until Rate or Dismiss reaches Finish.
 */
#include "engine/platform/DesktopServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace keldra::engine {

// These names are written into the analytics file, so changing one changes what readers of the
// file must look for. A value outside the enumeration is written as "fail".
const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::START:
            return "start";
        case ProgressionStatus::COMPLETE:
            return "complete";
        case ProgressionStatus::FAIL:
            return "fail";
    }
    return "fail";
}

// Any action other than REWARD_RECEIVED is written as "show".
const char* AdActionName(AdAction action) {
    return action == AdAction::REWARD_RECEIVED ? "reward-received" : "show";
}

const char* AdTypeName(AdType type) {
    return type == AdType::REWARDED_VIDEO ? "rewarded-video" : "interstitial";
}

namespace {
// Seeds the generator from two random_device draws, one moved to the upper half, mixed with the
// steady clock. The clock still varies the seed where random_device gives a repeatable sequence.
std::string NewSessionId() {
    std::random_device device;
    std::mt19937_64 generator(
        (static_cast<uint64_t>(device()) << 32) ^ device() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Two 64-bit numbers at 16 hexadecimal digits each make 32 characters, plus the terminating
    // zero.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

std::string UtcTimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps only the part within the second: 1,234,567 ms since the epoch gives 567.
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[96];
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections: 126 and 2 print as
    // 2026-03.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(milliseconds));
    return text;
}

const char* EnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::PRODUCTION ? "production" : "sandbox";
}

const char* LogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::VERBOSE:
            return "verbose";
        case AttributionLogLevel::DEBUG:
            return "debug";
        case AttributionLogLevel::INFO:
            return "info";
        case AttributionLogLevel::WARN:
            return "warn";
        case AttributionLogLevel::ERROR:
            return "error";
        case AttributionLogLevel::SUPPRESS:
            return "suppress";
    }
    return "info";
}
}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file)
    : m_File(std::move(file)), m_SessionId(NewSessionId()) {}

// Opens the file anew for each event and closes it on return, so no stream is held between events.
void JsonLinesAnalytics::Append(const std::string& event, nlohmann::json fields) {
    nlohmann::json line = {{"time", UtcTimeStamp()}, {"session", m_SessionId}, {"event", event}};
    // update overwrites equal keys, so a field called "time", "session" or "event" would replace
    // the common one; no event here uses those names.
    line.update(fields);
    std::ofstream out(m_File, std::ios::binary | std::ios::app);
    // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped.
    // With the replace handler, invalid UTF-8 becomes a replacement character instead of making
    // dump throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Only the first failure is logged, but later events still try the file.
    if (!out && !m_ReportedWriteError) {
        m_ReportedWriteError = true;
        LogWarning(m_File.string(), ": could not append analytics events");
    }
}

void JsonLinesAnalytics::Initialize() {
    Append("initialize", nlohmann::json::object());
}

void JsonLinesAnalytics::SetCustomDimension01(const std::string& dimension) {
    Append("custom_dimension", nlohmann::json{{"index", 1}, {"value", dimension}});
}

void JsonLinesAnalytics::SendProgression(const ProgressionEvent& event) {
    nlohmann::json fields = {{"status", ProgressionStatusName(event.status)}, {"name1", event.name1}};
    if (!event.name2.empty()) fields["name2"] = event.name2;
    if (!event.name3.empty()) fields["name3"] = event.name3;
    // Tests whether a score is present, not its value, so a score of 0 is written.
    if (event.score) fields["score"] = *event.score;
    Append("progression", std::move(fields));
}

void JsonLinesAnalytics::SendAdEvent(const AdEventData& event) {
    nlohmann::json fields = {{"action", AdActionName(event.action)},
                             {"adType", AdTypeName(event.type)},
                             {"sdkName", event.sdkName},
                             {"placement", event.placement}};
    Append("ad", std::move(fields));
}

void JsonLinesAnalytics::SendDesign(const std::string& eventId, std::optional<float> value) {
    nlohmann::json fields = {{"eventId", eventId}};
    if (value) fields["value"] = *value;
    Append("design", std::move(fields));
}

// Only the first call's configuration is logged; later calls return at once.
void LoggingAttribution::Start(const AttributionConfig& config) {
    if (m_Started) return;
    m_Started = true;
    LogInfo("attribution: started (", EnvironmentName(config.environment), ", log level ",
            LogLevelName(config.logLevel), ", deferred deep links ",
            config.launchDeferredDeeplink ? "on" : "off", ")");
}

void LoggingSocialNetwork::Initialize(std::function<void()> onInitialized, std::function<void(bool)>) {
    if (m_Initialized) return;
    // Set before the callback is reported, so the callback finds IsInitialized() true.
    m_Initialized = true;
    LogInfo("social network: initialised");
    if (onInitialized) Report(std::move(onInitialized));
}

void LoggingSocialNetwork::ActivateApp() {
    if (m_Activated) return;
    m_Activated = true;
    LogInfo("social network: app activation sent");
}

ReviewRequest CardStoreReview::RequestReviewFlow() {
    auto request = std::make_shared<ServiceOperation<ReviewInfo>>();
    // The lambda's copy of the shared pointer keeps the operation alive until it completes, even
    // if the caller drops its own.
    Report([request] { request->Complete(ReviewInfo{"desktop-review"}); });
    return request;
}

ReviewLaunch CardStoreReview::LaunchReviewFlow(const ReviewInfo&) {
    auto launch = std::make_shared<ServiceOperation<ReviewLaunched>>();
    // A second prompt while one is up ends at once, as a store that shows nothing.
    if (m_Pending) {
        Report([launch] { launch->Complete({}); });
        return launch;
    }
    // Holding the operation is what makes IsCardShown() true, and PhoneServiceSystem shows the
    // card from that.
    m_Pending = launch;
    LogInfo("store review: prompt shown");
    return launch;
}

void CardStoreReview::Rate(int stars) {
    // Out-of-range counts are pulled to the nearest end: 0 is logged as 1 star and 9 as 5.
    Finish("rated " + std::to_string(std::clamp(stars, 1, 5)) + " stars");
}

void CardStoreReview::Dismiss() {
    Finish("dismissed");
}

// Without a pending prompt this does nothing, so a second Rate or Dismiss cannot complete the flow
// twice. m_Pending is cleared before the completion is reported, so a callback may launch a new
// prompt.
void CardStoreReview::Finish(const std::string& outcome) {
    if (!m_Pending) return;
    ReviewLaunch launch = std::move(m_Pending);
    m_Pending = nullptr;
    LogInfo("store review: ", outcome);
    Report([launch] { launch->Complete({}); });
}

}  // namespace keldra::engine
