/*
 * Keeps the mission counts and completed flags in memory and copies them to and from the settings
 * store. For each attempt the order is PrepareStartLevel, then PressGoal for each press, then
 * ApplyMission if the result is booked. The IsAchieved methods compare the stored count, plus the
 * attempt's addition when asked, with the target in the setup, and ApplyMission relies on them to
 * decide what to pay.
 */
#include "game/player/MissionManager.h"

#include "engine/core/Runtime.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/player/SaturatingAdd.h"
#include "game/player/SettingsStoreUtil.h"

namespace keldra {
namespace {

int32_t ReadCount(const engine::SettingsStore& store, std::string_view key) {
    return SettingsStoreUtil::LoadInt(store, key, 0, 0, INT32_MAX);
}

// Stored as 1 or 0; any other number is damage and reads as not completed.
bool ReadFlag(const engine::SettingsStore& store, std::string_view key) {
    return SettingsStoreUtil::LoadInt(store, key, 0, 0, 1) == 1;
}

// Pays the mission once, when it is not yet completed and reaches its target with this attempt.
void CompleteOnce(bool& isCompleted, bool isReached, int32_t reward, int32_t& totalReward) {
    if (isCompleted || !isReached) return;
    isCompleted = true;
    totalReward += reward;
}

}  // namespace

engine::SettingsStore& MissionManager::Store() const {
    return engine::SettingsOf(GetRuntime());
}

void MissionManager::LoadMissionData() {
    const engine::SettingsStore& store = Store();
    m_MissionLevelClearCount = ReadCount(store, MISSION_LEVEL_CLEAR_COUNT);
    m_MissionPressGoalCount = ReadCount(store, MISSION_PRESS_GOAL_COUNT);
    m_MissionNoRetryClearCount = ReadCount(store, MISSION_NO_RETRY_CLEAR_COUNT);
    m_LevelClearMissionIsCompleted = ReadFlag(store, LEVEL_CLEAR_MISSION_IS_COMPLETED);
    m_PressGoalMissionIsCompleted = ReadFlag(store, PRESS_GOAL_MISSION_IS_COMPLETED);
    m_NoRetryClearMissionIsCompleted = ReadFlag(store, NO_RETRY_CLEAR_MISSION_IS_COMPLETED);
}

void MissionManager::SaveMissionData() {
    engine::SettingsStore& store = Store();
    store.SetInt(MISSION_LEVEL_CLEAR_COUNT, m_MissionLevelClearCount);
    store.SetInt(MISSION_PRESS_GOAL_COUNT, m_MissionPressGoalCount);
    store.SetInt(MISSION_NO_RETRY_CLEAR_COUNT, m_MissionNoRetryClearCount);
    store.SetInt(LEVEL_CLEAR_MISSION_IS_COMPLETED, m_LevelClearMissionIsCompleted ? 1 : 0);
    store.SetInt(PRESS_GOAL_MISSION_IS_COMPLETED, m_PressGoalMissionIsCompleted ? 1 : 0);
    store.SetInt(NO_RETRY_CLEAR_MISSION_IS_COMPLETED, m_NoRetryClearMissionIsCompleted ? 1 : 0);
}

// Leaves the current attempt's values alone, so goals pressed before a reset are still booked into
// the new counts by the next ApplyMission.
void MissionManager::ResetMission() {
    m_MissionLevelClearCount = 0;
    m_MissionPressGoalCount = 0;
    m_MissionNoRetryClearCount = 0;
    m_LevelClearMissionIsCompleted = false;
    m_PressGoalMissionIsCompleted = false;
    m_NoRetryClearMissionIsCompleted = false;
    SaveMissionData();
}

void MissionManager::PrepareStartLevel(bool isRestart) {
    m_IsCurrentLevelNoRetry = !isRestart;
    m_CurrentLevelPressGoalCount = 0;
    // The total covers one attempt only; read GetTotalRewardCoin before the next attempt starts.
    m_TotalRewardCoin = 0;
}

void MissionManager::PressGoal() {
    m_CurrentLevelPressGoalCount = AddSaturated(m_CurrentLevelPressGoalCount, 1);
}

// Call it once per attempt, as a second call would add the same counts again. It only sums the
// coins and credits them to no balance; with the default setup, all three missions completing
// together give 150 + 50 + 250 = 450.
void MissionManager::ApplyMission() {
    // The checks have to run before the counts are raised, because they add this attempt
    // themselves. With 4 clears stored and a target of 5, 4 + 1 reaches it and pays. Raising the
    // count first would pay one clear early, at 3 stored.
    CompleteOnce(m_LevelClearMissionIsCompleted, IsAchievedMissionLevelClear(false),
                 m_MissionSetup.m_LevelClearReward, m_TotalRewardCoin);
    CompleteOnce(m_PressGoalMissionIsCompleted, IsAchievedMissionPressGoal(false),
                 m_MissionSetup.m_PressGoalReward, m_TotalRewardCoin);
    CompleteOnce(m_NoRetryClearMissionIsCompleted, IsAchievedMissionNoRetry(false),
                 m_MissionSetup.m_NoRetryReward, m_TotalRewardCoin);
    // Counts keep growing past their targets; the flags stop a second payment.
    m_MissionLevelClearCount = AddSaturated(m_MissionLevelClearCount, LevelClearAddition());
    m_MissionPressGoalCount = AddSaturated(m_MissionPressGoalCount, m_CurrentLevelPressGoalCount);
    m_MissionNoRetryClearCount = AddSaturated(m_MissionNoRetryClearCount, NoRetryAddition());
    SaveMissionData();
}

// Passing false suits an attempt that is not booked yet; after ApplyMission the stored count
// already holds it and it would be added twice.
bool MissionManager::IsAchievedMissionLevelClear(bool isExcludeAddition) const {
    return AddSaturated(m_MissionLevelClearCount, isExcludeAddition ? 0 : LevelClearAddition()) >=
           m_MissionSetup.m_LevelClearMax;
}

bool MissionManager::IsAchievedMissionPressGoal(bool isExcludeAddition) const {
    return AddSaturated(m_MissionPressGoalCount, isExcludeAddition ? 0 : m_CurrentLevelPressGoalCount) >=
           m_MissionSetup.m_PressGoalMax;
}

bool MissionManager::IsAchievedMissionNoRetry(bool isExcludeAddition) const {
    // A restarted attempt adds 0: with 9 stored and a target of 10, a first try reaches the target
    // and a restart stays at 9.
    return AddSaturated(m_MissionNoRetryClearCount, isExcludeAddition ? 0 : NoRetryAddition()) >=
           m_MissionSetup.m_NoRetryMax;
}

}  // namespace keldra
