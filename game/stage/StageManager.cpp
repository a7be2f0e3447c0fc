/*
 * Builds a stage from its template, wires its spring and goals to events, and swaps it for the
 * next one, at once or by a timed slide. Presses travel upwards: a goal or spring raises an event
 * on its StageInstance, which StageManager hears and raises again for its own listeners. Creating
 * a stage does not start it; StartStage does that for the current stage. During a slide two stages
 * exist, and Update makes the new one current when the timer runs out.
 */
#include "game/stage/StageManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Definition.h"
#include "game/player/MissionManager.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/stage/AssetManager.h"
#include "game/stage/BallManager.h"
#include "game/stage/DrawManager.h"
#include "game/stage/Goal.h"
#include "game/stage/Spring.h"
#include "game/stage/Tutorial.h"
#include "game/stage/TutorialManager.h"

namespace keldra {

void StageInstance::InitializeStage(const std::vector<engine::Ref<Ball>>& balls) {
    if (coins) coins->SetActive(StageManagerSwitches::coinIs);
    for (auto& tutorial : m_TutorialAnimations) {
        if (tutorial) tutorial->StopTutorial();
    }
    // Only the first tutorial hand starts here. StartStage later stops it again if the level is
    // not this stage's tutorial level.
    if (!m_TutorialAnimations.empty() && m_TutorialAnimations.front())
        m_TutorialAnimations.front()->StartTutoarial();

    m_Spring = GetGameObject().GetComponentInChildren<Spring>();
    if (m_Spring) {
        m_Spring->SetBall(balls);
        m_Spring->m_OnReleaseBall.Add(this, [this] { m_OnReleasedBall.Raise(); });
    } else {
        // A stage without a spring is still kept: its goals are wired below, and StartStage and
        // StopStage both test for the missing spring.
        engine::LogError("StageInstance '", GetGameObject().Name(), "': the stage has no active Spring");
    }
    for (Goal* goal : GetGameObject().GetComponentsInChildren<Goal>()) {
        goal->m_OnPressedGoalOnce.Add(this, [this] { m_OnPressedGoal.Raise(); });
    }
    // The first goal to complete clears the stage, however many there are.
    m_NumGoals = 1;
}

// Has a side effect besides the answer: on a level other than the tutorial level it stops the
// hands that InitializeStage started.
bool StageInstance::IsTutorial(int level) {
    if (level == m_TutorialLevel) return true;
    for (auto& tutorial : m_TutorialAnimations) {
        if (tutorial) tutorial->StopTutorial();
    }
    return false;
}

// Returns null, after logging, when the template or its StageInstance is missing, so callers must
// test the result. The score callback runs before those checks and so is called for a failed stage
// too.
StageInstance* StageManager::CreateStage(int index) {
    if (UiResultCallbacks::scoreFin) UiResultCallbacks::scoreFin();
    AssetManager* assets = AssetManager::GetInstance();
    engine::TemplatePtr source = assets != nullptr ? assets->GetStageTemplate(index) : nullptr;
    if (!source) {
        engine::LogError("StageManager: no stage template for stage index ", index);
        return nullptr;
    }
    engine::GameObject& root = engine::Instantiate(GetScene(), *source);
    StageInstance* instance = root.GetComponent<StageInstance>();
    if (instance == nullptr) {
        engine::LogError("StageManager: stage '", root.Name(), "' has no StageInstance on its root");
        return nullptr;
    }
    if (SkinManager* skins = SkinManager::GetInstance()) skins->BGcolor();
    // Stands in when there is no ball manager, so the stage is still wired, with an empty list of
    // balls.
    static const std::vector<engine::Ref<Ball>> NO_BALLS;
    BallManager* ballManager = BallManager::GetInstance();
    const std::vector<engine::Ref<Ball>>& balls =
        ballManager != nullptr ? ballManager->CreateBalls() : NO_BALLS;
    // The listeners are added before the stage is set up, so an event raised during set-up would
    // already be passed on.
    instance->m_OnReleasedBall.Add(this, [this] { OnReleasedBall(); });
    instance->m_OnPressedGoal.Add(this, [this] { OnGoalStage(); });
    instance->InitializeStage(balls);
    m_NumGoal = instance->GetNumGoal();
    return instance;
}

void StageManager::InitializeStage(int index) {
    CancelStageChange();
    // CancelStageChange removes only the incoming stage; the current one is destroyed here,
    // whether or not a slide was running.
    if (StageInstance* current = m_CurrentStage.Get()) GetScene().Destroy(current->GetGameObject());
    m_CurrentStage = CreateStage(index);
}

void StageManager::CancelStageChange() {
    if (m_Timer <= 0) return;
    // The fresh stage's pool replaces the balls of the stage sliding in, so that stage must not
    // become current when the slide would have ended: both sliding stages go, and no change is told.
    m_Timer = 0;
    if (StageInstance* next = m_NextStage.Get(); next != nullptr && next != m_CurrentStage.Get())
        GetScene().Destroy(next->GetGameObject());
    m_NextStage = nullptr;
}

void StageManager::RequestStageChange(int index) {
    m_NextStage = CreateStage(index);
    StageInstance* next = m_NextStage.Get();
    // With no new stage the timer is not started, so the current stage stays in place and no
    // change is told.
    if (next == nullptr) return;
    float a = 10, b = 0;
    if (index >= 2) {
        // The background step above reseeds the shared generator per colour block, so every
        // level of one block slides in from the same side.
        float theta = engine::SharedRandom().Range(0.0f, 6.2831855f);
        // The angle picks a point on a circle of radius 7: 0 gives (0, 7), above the centre, and a
        // quarter turn gives (7, 0), to the right. The first two stages come from (10, 0) instead.
        a = 7 * std::sin(theta);
        b = 7 * std::cos(theta);
    }
    next->GetTransform().SetPosition({a, b, 0});
    engine::TweenMove(next->GetTransform(), {0, 0, 0}, Definition::STAGE_CHANGE_TIME);
    // The old stage leaves for the opposite point, so both move the same way: with a = 10 the new
    // one goes from 10 to 0 while the old one heads for -10.
    if (StageInstance* current = m_CurrentStage.Get())
        engine::TweenMove(current->GetTransform(), {-a, -b, 0}, Definition::STAGE_CHANGE_TIME);
    m_Timer = Definition::STAGE_CHANGE_TIME;
}

void StageManager::Update() {
    if (m_Timer <= 0) return;
    m_Timer -= GetTime().DeltaTime();
    if (m_Timer > 0) return;
    if (StageInstance* current = m_CurrentStage.Get()) GetScene().Destroy(current->GetGameObject());
    // The new stage becomes current before the event is raised, so a listener that asks for the
    // current stage gets the new one.
    m_CurrentStage = m_NextStage;
    m_OnChangeStage.Raise();
}

void StageManager::StartStage() {
    StageInstance* current = m_CurrentStage.Get();
    if (current == nullptr) return;
    UserDataManager* record = UserDataManager::GetInstance();
    // The flag is computed first: it stops the hands of a stage played off its tutorial level.
    bool isTutorial = current->IsTutorial(record != nullptr ? record->GetCurrentLevel() : 1);
    if (TutorialManager* tutorials = TutorialManager::GetInstance())
        tutorials->SetTutorial(current->GetTutorials(), isTutorial);
    if (Spring* spring = current->GetSpring()) spring->StartShot();
}

// The event is raised only when the count reaches exactly 0. With one goal needed, the first press
// goes from 1 to 0 and raises it; a second goes to -1 and does not, though the mission manager is
// told of both.
void StageManager::OnGoalStage() {
    m_NumGoal -= 1;
    if (MissionManager* missions = MissionManager::GetInstance()) missions->PressGoal();
    if (m_NumGoal == 0) m_OnGoalStage.Raise();
}

void StageManager::StopStage() {
    StageInstance* current = m_CurrentStage.Get();
    Spring* spring = current != nullptr ? current->GetSpring() : nullptr;
    // Only a shot that has not been fired yet is stopped. RestartStage turns drawing back on but
    // does not start the spring again.
    if (spring != nullptr && !spring->HasAlreadyShot()) spring->StopShotAnimation();
    if (DrawManager* draw = DrawManager::GetInstance()) draw->SetActive(false);
}

void StageManager::RestartStage() {
    if (DrawManager* draw = DrawManager::GetInstance()) draw->SetActive(true);
}

}  // namespace keldra
