/*
 * Builds progression and advert events for the analytics service and brings up the three start-up
 * services: attribution, then analytics, then the social network. The public LogEvent overloads
 * end in Send, which fills one event and hands it over at once, so nothing is queued here.
 * StartLevel and FinishLevel work as a pair: the first records the game time that the second
 * subtracts, so a finish without a start measures from an older level's start or from zero. The
 * last started level lives in the settings store, while the start time and stroke count live in
 * memory and end with the object.
 */
#include "game/services/AnalyticsManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PhoneServices.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/player/UserDataManager.h"
#include "game/services/ReviewController.h"

namespace keldra {

namespace {
engine::ProgressionStatus StatusOf(E_ANALYTICS_LOG_TYPE type) {
    switch (type) {
        case E_ANALYTICS_LOG_TYPE::START:
            return engine::ProgressionStatus::START;
        case E_ANALYTICS_LOG_TYPE::COMPLETE:
            return engine::ProgressionStatus::COMPLETE;
        case E_ANALYTICS_LOG_TYPE::FAIL:
            return engine::ProgressionStatus::FAIL;
    }
    // Reached only by a value outside the three enumerators, such as one cast from an int; it is
    // reported as a failure.
    return engine::ProgressionStatus::FAIL;
}

// Names a caller leaves out arrive as empty strings. A missing score arrives as nullopt, which
// keeps "no score" distinct from a score of 0.
void Send(E_ANALYTICS_LOG_TYPE type, std::string name1, std::string name2, std::string name3,
          std::optional<int> score) {
    engine::ProgressionEvent event;
    event.status = StatusOf(type);
    event.name1 = std::move(name1);
    event.name2 = std::move(name2);
    event.name3 = std::move(name3);
    event.score = score;
    engine::PhoneServices::Get().Analytics().SendProgression(event);
}
}  // namespace

std::string AnalyticsManager::LevelText(int32_t level) {
    // Sixteen bytes hold any int32_t: the longest, "-2147483648", takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(level));
    return text;
}

void AnalyticsManager::AnalyticsInitialize() {
    StartAttribution();
    engine::AnalyticsService& analytics = engine::PhoneServices::Get().Analytics();
    analytics.Initialize();
    // Without a player record the dimension is left unset and start-up goes on. The record must
    // therefore exist before this runs for the test group to reach the events.
    if (const UserDataManager* record = UserDataManager::GetInstance())
        analytics.SetCustomDimension01("Pattern" + std::string(AbTestTypeName(record->GetAbTestType())));
    StartSocialNetwork();
}

void AnalyticsManager::StartAttribution() {
    engine::AttributionConfig config;
    config.appToken = engine::PhoneServices::Get().Deployment().AttributionAppToken();
    config.environment = engine::AttributionEnvironment::PRODUCTION;
    config.logLevel = engine::AttributionLogLevel::INFO;
    config.launchDeferredDeeplink = true;
    engine::PhoneServices::Get().Attribution().Start(config);
}

void AnalyticsManager::StartSocialNetwork() {
    engine::SocialNetworkService& network = engine::PhoneServices::Get().SocialNetwork();
    // When the network is already up, only the activation is repeated; Initialize and its two
    // callbacks are not handed over a second time.
    if (network.IsInitialized()) {
        network.ActivateApp();
        return;
    }
    // The callback can run long after this call, so it holds a Ref and checks it instead of
    // capturing the bare pointer.
    engine::Ref<AnalyticsManager> self(this);
    network.Initialize(
        [] {
            engine::SocialNetworkService& service = engine::PhoneServices::Get().SocialNetwork();
            if (service.IsInitialized())
                service.ActivateApp();
            else
                engine::LogInfo("Failed to Initialize the social network SDK");
        },
        [self](bool isGameShown) {
            // The network's own screen covers the game: the whole game stops, not a slow channel.
            if (AnalyticsManager* manager = self.Get())
                manager->GetMutableTime().SetTimeScale(isGameShown ? 1.0f : 0.0f);
        });
}

void AnalyticsManager::StartLevel(int32_t currentLevel) {
    engine::SettingsStore& store = engine::SettingsOf(GetRuntime());
    if (!store.HasKey(START_LEVEL_KEY)) store.SetInt(START_LEVEL_KEY, 0);
    const int32_t last = store.GetInt(START_LEVEL_KEY, 0);
    // Compare before the store is overwritten below, or each start would look like a retry. With 5
    // stored, starting 5 sends "LevelRetry" / "005" and starting 6 sends "Level" / "006". On a
    // fresh install the stored value is 0, so level 1 counts as a first try.
    LogEvent(currentLevel == last ? "LevelRetry" : "Level", LevelText(currentLevel),
             E_ANALYTICS_LOG_TYPE::START);
    store.SetInt(START_LEVEL_KEY, currentLevel);
    // Flushed at the start of the level, not its end, so the retry check still works if the game
    // is closed halfway through.
    store.Flush();
    m_LevelStartTime = GetTime().GameTime();
    m_NumDrawWall = 0;
}

void AnalyticsManager::FinishLevel(int32_t currentLevel, E_ANALYTICS_LOG_TYPE logType) {
    // The cap applies to the events and to the review test below: level 140 is sent as "100".
    const int32_t level = std::min(currentLevel, LEVEL_CAP);
    const std::string text = LevelText(level);
    // Whole seconds, fraction dropped: 12.9 becomes 12.
    const int seconds = static_cast<int>(std::trunc(GetTime().GameTime() - m_LevelStartTime));
    int ballSkins = 0;
    // With no player record the skin event is still sent, with a count of 0.
    if (const UserDataManager* record = UserDataManager::GetInstance())
        ballSkins = static_cast<int>(record->GetReleasedSkinIndices(E_SKIN_TYPE::BALL).size());
    LogEvent("Level", text, logType);
    LogEvent("LevelTimeTaken", text, seconds, logType);
    LogEvent("BallSkinNum", text, ballSkins, logType);
    // Level 11 gives 13 and level 24 gives 26, both multiples of 13, and so on up to 89, which
    // gives 91. The next match would be 102, but the cap holds level at 100, where 102 % 13 is 11,
    // so capped levels do not prompt.
    if ((level + 2) % 13 == 0) {
        if (ReviewController* review = ReviewController::review.Get()) review->InAppReview();
    }
}

void AnalyticsManager::AdEvent(int type, bool finish) {
    engine::AdEventData event;
    event.action = finish ? engine::AdAction::REWARD_RECEIVED : engine::AdAction::SHOW;
    event.type = type != 0 ? engine::AdType::REWARDED_VIDEO : engine::AdType::INTERSTITIAL;
    event.sdkName = "default";
    event.placement = "default";
    engine::PhoneServices::Get().Analytics().SendAdEvent(event);
}

void AnalyticsManager::LogEvent(const std::string& name1, E_ANALYTICS_LOG_TYPE type) {
    Send(type, name1, {}, {}, std::nullopt);
}
void AnalyticsManager::LogEvent(const std::string& name1, const std::string& name2,
                                E_ANALYTICS_LOG_TYPE type) {
    Send(type, name1, name2, {}, std::nullopt);
}
void AnalyticsManager::LogEvent(const std::string& name1, const std::string& name2, const std::string& name3,
                                E_ANALYTICS_LOG_TYPE type) {
    Send(type, name1, name2, name3, std::nullopt);
}
// The score overloads take the int before the type. E_ANALYTICS_LOG_TYPE is a scoped enum and does
// not convert to int, so a type cannot slip into the score's place.
void AnalyticsManager::LogEvent(const std::string& name1, int score, E_ANALYTICS_LOG_TYPE type) {
    Send(type, name1, {}, {}, score);
}
void AnalyticsManager::LogEvent(const std::string& name1, const std::string& name2, int score,
                                E_ANALYTICS_LOG_TYPE type) {
    Send(type, name1, name2, {}, score);
}
void AnalyticsManager::LogEvent(const std::string& name1, const std::string& name2, const std::string& name3,
                                int score, E_ANALYTICS_LOG_TYPE type) {
    Send(type, name1, name2, name3, score);
}

}  // namespace keldra
