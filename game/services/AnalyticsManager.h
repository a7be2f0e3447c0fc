#pragma once
// Reports the player's progress to the analytics service: level starts (first try or retry),
// completions with the time taken and the ball skins owned, skips, the coin-multiplier choice and
// advert events. At start-up it also starts install attribution and the social network and tags
// every event with the player's test group ("Pattern" + the group's name). It decides when the
// store's review prompt is asked for: after clearing levels 11, 24, 37, 50, 63, 76 and 89.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/Singleton.h"

namespace keldra {

enum class E_ANALYTICS_LOG_TYPE : int { START = 0, COMPLETE = 1, FAIL = 2 };

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    // The level of the last level start sent; kept across launches, so a relaunch that starts
    // the same level again reports a retry.
    static constexpr std::string_view START_LEVEL_KEY = "kemaro_startLevel";
    // Completions are reported for levels up to this one; later levels count as it.
    static constexpr int32_t LEVEL_CAP = 100;

    // Decimal with at least three digits: 7 -> "007", 1234 -> "1234".
    static std::string LevelText(int32_t level);

    // Once at start-up, after the player record has loaded and before adverts.
    void AnalyticsInitialize();
    void StartLevel(int32_t currentLevel);
    void FinishLevel(int32_t currentLevel, E_ANALYTICS_LOG_TYPE logType);
    // One finished stroke (counted, not sent).
    void DrewWall() { ++m_NumDrawWall; }
    // type 0: interstitial, anything else: rewarded; finish: the reward was granted.
    void AdEvent(int type, bool finish);

    void LogEvent(const std::string& name1, E_ANALYTICS_LOG_TYPE type);
    void LogEvent(const std::string& name1, const std::string& name2, E_ANALYTICS_LOG_TYPE type);
    void LogEvent(const std::string& name1, const std::string& name2, const std::string& name3,
                  E_ANALYTICS_LOG_TYPE type);
    void LogEvent(const std::string& name1, int score, E_ANALYTICS_LOG_TYPE type);
    void LogEvent(const std::string& name1, const std::string& name2, int score, E_ANALYTICS_LOG_TYPE type);
    void LogEvent(const std::string& name1, const std::string& name2, const std::string& name3, int score,
                  E_ANALYTICS_LOG_TYPE type);

    int32_t GetNumDrawWall() const { return m_NumDrawWall; }
    double GetLevelStartTime() const { return m_LevelStartTime; }

private:
    void StartAttribution();
    void StartSocialNetwork();

    double m_LevelStartTime = 0;
    int32_t m_NumDrawWall = 0;
};

}  // namespace keldra
