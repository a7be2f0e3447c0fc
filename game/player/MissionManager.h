#pragma once
// The three daily missions: clear levels, press goals, clear levels without a retry. Each pays its
// reward once when its count reaches the target; counts and completed flags are stored and start
// again on the first start of each calendar day (UserDataManager::Login). The current attempt's
// counts are collected while it is played and booked when its result is applied.
#include <cstdint>
#include <string_view>

#include "game/core/Singleton.h"
#include "game/player/MissionSetup.h"

namespace keldra::engine {
class SettingsStore;
}

namespace keldra {

class MissionManager : public Singleton<MissionManager> {
public:
    // The stored keys. Flags are stored as 1 or 0 and only exactly 1 reads as completed.
    static constexpr std::string_view MISSION_LEVEL_CLEAR_COUNT = "MISSION_LEVEL_CLEAR_COUNT";
    static constexpr std::string_view MISSION_PRESS_GOAL_COUNT = "MISSION_PRESS_GOAL_COUNT";
    static constexpr std::string_view MISSION_NO_RETRY_CLEAR_COUNT = "MISSION_NO_RETRY_CLEAR_COUNT";
    static constexpr std::string_view LEVEL_CLEAR_MISSION_IS_COMPLETED = "LEVEL_CLEAR_MISSION_IS_COMPLETED";
    static constexpr std::string_view PRESS_GOAL_MISSION_IS_COMPLETED = "PRESS_GOAL_MISSION_IS_COMPLETED";
    static constexpr std::string_view NO_RETRY_CLEAR_MISSION_IS_COMPLETED =
        "NO_RETRY_CLEAR_MISSION_IS_COMPLETED";

    void MissionInitialize(const MissionSetup& setup) { m_MissionSetup = setup; }
    const MissionSetup& GetMissionSetup() const { return m_MissionSetup; }

    // Reads the six keys (defaults 0). Part of the player record's load.
    void LoadMissionData();
    // Writes the six keys; the store is not flushed.
    void SaveMissionData();
    // A new day: counts to 0, flags cleared, stored at once.
    void ResetMission();

    // At the start of every attempt; a restart is not a first try.
    void PrepareStartLevel(bool isRestart);
    // One goal of the stage pressed.
    void PressGoal();
    // Books the cleared attempt: pays missions that reach their target now, then adds the
    // attempt's counts and stores everything. The coins paid are GetTotalRewardCoin().
    void ApplyMission();

    int32_t GetTotalRewardCoin() const { return m_TotalRewardCoin; }
    int32_t GetMissionStageClearCount() const { return m_MissionLevelClearCount; }
    int32_t GetMissionPressGoalCount() const { return m_MissionPressGoalCount; }
    int32_t GetMissionNoRetryCount() const { return m_MissionNoRetryClearCount; }
    int32_t GetCurrentLevelPressGoalCount() const { return m_CurrentLevelPressGoalCount; }
    bool IsCurrentLevelNoRetry() const { return m_IsCurrentLevelNoRetry; }
    bool IsLevelClearMissionCompleted() const { return m_LevelClearMissionIsCompleted; }
    bool IsPressGoalMissionCompleted() const { return m_PressGoalMissionIsCompleted; }
    bool IsNoRetryClearMissionCompleted() const { return m_NoRetryClearMissionIsCompleted; }

    // Whether the mission's target is reached: with `isExcludeAddition`, by the counts before this
    // level; otherwise including the current attempt.
    bool IsAchievedMissionLevelClear(bool isExcludeAddition) const;
    bool IsAchievedMissionPressGoal(bool isExcludeAddition) const;
    bool IsAchievedMissionNoRetry(bool isExcludeAddition) const;

private:
    engine::SettingsStore& Store() const;
    int32_t LevelClearAddition() const { return 1; }
    int32_t NoRetryAddition() const { return m_IsCurrentLevelNoRetry ? 1 : 0; }

    MissionSetup m_MissionSetup;
    int32_t m_MissionLevelClearCount = 0;
    int32_t m_MissionPressGoalCount = 0;
    int32_t m_MissionNoRetryClearCount = 0;
    bool m_LevelClearMissionIsCompleted = false;
    bool m_PressGoalMissionIsCompleted = false;
    bool m_NoRetryClearMissionIsCompleted = false;
    int32_t m_CurrentLevelPressGoalCount = 0;
    bool m_IsCurrentLevelNoRetry = false;
    int32_t m_TotalRewardCoin = 0;
};

}  // namespace keldra
