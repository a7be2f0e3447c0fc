/*
 * Feeds three mission bars from MissionManager, sets them running and folds their three end
 * signals into one. InitializeMission() has to come before the bars run, or their ends go unheard.
 * PrepareMission() then loads the figures for one result and zeroes the finish count. After
 * StartAddprog() each bar's end passes through its own handler to OnFinishBar(), which may raise
 * the reward event and then counts the bar as done.
 */
#include "game/screens/UiResultMission.h"

#include "game/player/MissionManager.h"
#include "game/screens/UiMissionProgress.h"

namespace keldra {

void UiResultMission::InitializeMission() {
    // A second round of listeners would count each bar's end twice and bring the finish event too
    // early.
    if (m_IsInitialized) return;
    m_IsInitialized = true;
    engine::Ref<engine::Object> self(this);
    if (UiMissionProgress* bar = m_StageClearProgress.Get())
        bar->m_OnFinishAnimation.Add(self, [this](bool isAlredy) { OnFinishAnimationStageClear(isAlredy); });
    if (UiMissionProgress* bar = m_PressGoalProgress.Get())
        bar->m_OnFinishAnimation.Add(self, [this](bool isAlredy) { OnFinishAnimationPressGoal(isAlredy); });
    if (UiMissionProgress* bar = m_NoRetryProgress.Get())
        bar->m_OnFinishAnimation.Add(self, [this](bool isAlredy) { OnFinishAnimationNoRetry(isAlredy); });
}

void UiResultMission::PrepareMission() {
    MissionManager* missions = MissionManager::GetInstance();
    if (missions == nullptr) return;
    // The copy keeps the reward amounts at hand for the handlers, which run when the bars have
    // finished.
    m_MissionSetup = missions->GetMissionSetup();
    const MissionSetup& setup = m_MissionSetup;
    if (UiMissionProgress* bar = m_StageClearProgress.Get())
        bar->SetCount(missions->GetMissionStageClearCount(), 1, setup.m_LevelClearMax,
                      setup.m_LevelClearReward, missions->IsAchievedMissionLevelClear(true));
    if (UiMissionProgress* bar = m_PressGoalProgress.Get())
        bar->SetCount(missions->GetMissionPressGoalCount(), missions->GetCurrentLevelPressGoalCount(),
                      setup.m_PressGoalMax, setup.m_PressGoalReward,
                      missions->IsAchievedMissionPressGoal(true));
    if (UiMissionProgress* bar = m_NoRetryProgress.Get())
        bar->SetCount(missions->GetMissionNoRetryCount(), missions->IsCurrentLevelNoRetry() ? 1 : 0,
                      setup.m_NoRetryMax, setup.m_NoRetryReward, missions->IsAchievedMissionNoRetry(true));
    // CheckFinish() raises at the third end after this reset; without it a second result would
    // count on from 3 and stay silent.
    m_FinishCount = 0;
}

void UiResultMission::StartAddprog() {
    for (UiMissionProgress* bar :
         {m_StageClearProgress.Get(), m_PressGoalProgress.Get(), m_NoRetryProgress.Get()}) {
        if (bar != nullptr) bar->StartAnimation();
    }
}

void UiResultMission::OnFinishAnimationStageClear(bool isAlredy) {
    MissionManager* missions = MissionManager::GetInstance();
    OnFinishBar(isAlredy, missions != nullptr && missions->IsAchievedMissionLevelClear(false),
                m_StageClearProgress.Get(), m_MissionSetup.m_LevelClearReward);
}

void UiResultMission::OnFinishAnimationPressGoal(bool isAlredy) {
    MissionManager* missions = MissionManager::GetInstance();
    OnFinishBar(isAlredy, missions != nullptr && missions->IsAchievedMissionPressGoal(false),
                m_PressGoalProgress.Get(), m_MissionSetup.m_PressGoalReward);
}

void UiResultMission::OnFinishAnimationNoRetry(bool isAlredy) {
    MissionManager* missions = MissionManager::GetInstance();
    OnFinishBar(isAlredy, missions != nullptr && missions->IsAchievedMissionNoRetry(false),
                m_NoRetryProgress.Get(), m_MissionSetup.m_NoRetryReward);
}

// With isAlredy false and isAchievedNow true the badge and the reward event fire; with isAlredy
// true nothing is announced, yet the bar still counts as finished.
void UiResultMission::OnFinishBar(bool isAlredy, bool isAchievedNow, UiMissionProgress* bar, int32_t reward) {
    if (!isAlredy && isAchievedNow && bar != nullptr) {
        bar->StartCoinAnimation();
        if (!m_OnAchievedMission.IsEmpty()) m_OnAchievedMission.Raise(bar->GetCoinPosition(), reward);
    }
    CheckFinish();
}

void UiResultMission::CheckFinish() {
    // Counts of 0 and 1 pass quietly, the third end finds 2 and raises, and a fourth would find 3
    // and do nothing.
    int32_t before = m_FinishCount;
    m_FinishCount += 1;
    if (before == 2 && !m_OnFinishMissionAnimation.IsEmpty()) m_OnFinishMissionAnimation.Raise();
}

}  // namespace keldra
