#pragma once
// The result screen's panel of the three daily missions. Prepared when the result screen opens
// (before the result is booked, so it can show the counts before and after the level), started
// when the gauges have filled; a mission that this level completes ticks its badge and raises
// m_OnAchievedMission with the badge's canvas position and the mission's reward, and once all
// three bars are done m_OnFinishMissionAnimation is raised. The panel only reads the missions;
// MissionManager::ApplyMission books them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/player/MissionSetup.h"

namespace keldra {

class UiMissionProgress;

class UiResultMission : public engine::Component {
public:
    engine::Ref<UiMissionProgress> m_StageClearProgress;
    engine::Ref<UiMissionProgress> m_PressGoalProgress;
    engine::Ref<UiMissionProgress> m_NoRetryProgress;

    engine::Event<engine::Vec2, int32_t> m_OnAchievedMission;
    engine::Event<> m_OnFinishMissionAnimation;

    // Once: listens to the three bars.
    void InitializeMission();
    // Sets the bars from MissionManager's counts and the current attempt.
    void PrepareMission();
    // Kept for the clips that name it; the bars start through StartAddprog().
    void StartAddProgress() {}
    // Starts the three bars, level-clear first.
    void StartAddprog();

    int32_t FinishCount() const { return m_FinishCount; }

private:
    void OnFinishAnimationStageClear(bool isAlredy);
    void OnFinishAnimationPressGoal(bool isAlredy);
    void OnFinishAnimationNoRetry(bool isAlredy);
    void OnFinishBar(bool isAlredy, bool isAchievedNow, UiMissionProgress* bar, int32_t reward);
    void CheckFinish();

    int32_t m_FinishCount = 0;
    MissionSetup m_MissionSetup;
    bool m_IsInitialized = false;
};

}  // namespace keldra
