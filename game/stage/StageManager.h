#pragma once
// A level's physics scene from creation to the slide that replaces it. StageManager makes the
// stage for a level, starts it, counts goal presses, pauses drawing under full-screen panels
// and slides from one stage to the next; it also holds the game's feature switches.
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {

class Ball;
class Spring;
class Tutorial;

// The root of a stage template.
class StageInstance : public engine::Component {
public:
    std::vector<engine::Ref<Tutorial>> m_TutorialAnimations;
    int m_TutorialLevel = 0;
    engine::Ref<engine::GameObject> coins;

    engine::Event<> m_OnReleasedBall;
    engine::Event<> m_OnPressedGoal;

    // Wires the stage to a fresh ball pool: coins, tutorial hands, spring and goals.
    void InitializeStage(const std::vector<engine::Ref<Ball>>& balls);
    const std::vector<engine::Ref<Tutorial>>& GetTutorials() const { return m_TutorialAnimations; }
    int GetNumGoal() const { return m_NumGoals; }
    // True on the stage's tutorial level; otherwise the tutorial hands are stopped.
    bool IsTutorial(int level);
    Spring* GetSpring() const { return m_Spring.Get(); }

private:
    engine::Ref<Spring> m_Spring;
    int m_NumGoals = 1;
};

// Marks a fixed wall of a stage template.
class StageWall : public engine::Component {
public:
    engine::Ref<engine::Component> m_Renderer;
};

class StageManager : public Singleton<StageManager>, public StageManagerSwitches {
public:
    engine::Event<> m_OnChangeStage;
    engine::Event<> m_OnReleasedBall;
    engine::Event<> m_OnGoalStage;

    // Replaces the current stage by a new one for the 0-based stage index, where the template
    // places it. A slide that is running is called off first: both its stages go.
    void InitializeStage(int index);
    // Makes the stage for `index` off screen and slides it in over STAGE_CHANGE_TIME.
    void RequestStageChange(int index);
    void StartStage();
    // Pause and resume drawing while a full-screen panel is open.
    void StopStage();
    void RestartStage();

    StageInstance* GetCurrentStage() const { return m_CurrentStage.Get(); }
    StageInstance* GetNextStage() const { return m_NextStage.Get(); }
    int GetRemainingGoals() const { return m_NumGoal; }
    bool IsChangingStage() const { return m_Timer > 0; }

    void Update() override;

private:
    StageInstance* CreateStage(int index);
    void CancelStageChange();
    void OnReleasedBall() { m_OnReleasedBall.Raise(); }
    void OnGoalStage();

    engine::Ref<StageInstance> m_CurrentStage;
    engine::Ref<StageInstance> m_NextStage;
    float m_Timer = 0;
    int m_NumGoal = 0;
};

}  // namespace keldra
