/*
 * Joins the stage code to the component registry and to the player side at start-up. One function
 * gives the registry the names and fields of the stage components; the other fills static function
 * slots on the input, tutorial and player classes with lambdas that reach the stage classes, so
 * the callers need to know only the slot. Wiring does not set the feature switches by itself: they
 * change when the player side calls its slot.
 */
#include "game/stage/StageComponents.h"

#include "engine/core/Registry.h"
#include "game/player/PlayerHooks.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/stage/AssetManager.h"
#include "game/stage/CameraManager.h"
#include "game/stage/InputManager.h"
#include "game/stage/Spring.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageObjectComponents.h"
#include "game/stage/StageVisuals.h"
#include "game/stage/Tutorial.h"
#include "game/stage/TutorialManager.h"
#include "game/stage/Wall.h"
#include "game/stage/bench/StageBench.h"
#include "game/stage/bench/StageSolution.h"

namespace keldra {

void RegisterStageLifecycleComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<StageInstance>("StageInstance")
        .Field("m_TutorialAnimations", &StageInstance::m_TutorialAnimations)
        .Field("m_TutorialLevel", &StageInstance::m_TutorialLevel)
        .Field("coins", &StageInstance::coins);
    registry.Register<StageWall>("StageWall");
    registry.Register<StageManager>("StageManager");
    registry.Register<CameraManager>("CameraManager").Field("m_Camera", &CameraManager::m_Camera);
    // The background and the other visuals register through their own function, so a new visual is
    // added there and not here.
    RegisterStageVisualComponents();
    registry.Register<StageBench>("StageBench")
        .Field("m_Background", &StageBench::m_Background)
        .Field("m_Label", &StageBench::m_Label);
    registry.Register<SolutionPlayer>("SolutionPlayer")
        .Field("m_Solution", &SolutionPlayer::m_Solution)
        .Field("m_Bench", &SolutionPlayer::m_Bench);
}

void WireStageHooks() {
    // These lambdas read the static flag on each call, so a later change of the flag is seen
    // without wiring again.
    InputManager::s_IsHoldPressed = [] { return Spring::hold; };
    TutorialManager::s_IsHoldGame = [] { return StageManager::holdGame; };
    TutorialManager::s_IsTutorialDrawable = [] { return StageManager::tutorialDrawable; };
    // The switches every player gets, in the order the record sets them.
    PlayerHooks::ApplyFeatureSwitches = [] {
        StageManager::ballLimit = true;
        ApplyStageObjectSwitches();  // Ball.orbitSupport, Goal.keyLong, Spring.autoBall
        StageManager::coinIs = true;
        AssetManager::hasBossStage = true;
        StageManager::tutorialDrawable = true;
        StageManager::stageColorVariation = true;
        StageManager::smallBall = true;
        StageManager::goalOnce = true;
        StageManager::goalColorChange = true;
        StageManager::keyIs = true;
        StageManager::ballHideInGoal = true;
    };
    // The three background hooks take a plain game object and look up its Background on each call;
    // an object without one is left as it is.
    PlayerHooks::SetRandomBackgroundColor = [](engine::GameObject& background) {
        if (auto* component = background.GetComponent<Background>()) component->SetRandomColor();
    };
    PlayerHooks::ApplyBackgroundMaterial = [](engine::GameObject& background, const std::string& material) {
        if (auto* component = background.GetComponent<Background>()) component->SetSkinMaterial(material);
    };
    PlayerHooks::SetBackgroundColor = [](engine::GameObject& background, engine::Color color) {
        if (auto* component = background.GetComponent<Background>()) component->SetColor(color);
    };
    ConnectBallSkinHook();
    ConnectPickupHook();
}

}  // namespace keldra
