/*
 * Fills the engine's global component registry with the engine's and the game's component types,
 * and installs the callbacks through which player code reaches stage and service code. Everything
 * runs from RegisterGameComponents, which registers the engine's types first and the game's after
 * them. The file-local helpers cover types that no other register function in that list names.
 * Order matters for the hooks, because the last step wraps a callback that an earlier one
 * installed.
 */
#include "game/GameComponents.h"

#include "engine/anim/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/GameManager.h"
#include "game/GameStateManager.h"
#include "game/core/AudioSystem.h"
#include "game/core/Vibration.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerHooks.h"
#include "game/screens/ScreenComponents.h"
#include "game/services/AdManager.h"
#include "game/services/DebugController.h"
#include "game/services/LocalPushNotification.h"
#include "game/services/ServiceScreens.h"
#include "game/showcase/Showcase.h"
#include "game/stage/AssetManager.h"
#include "game/stage/DrawingComponents.h"
#include "game/stage/SlowManager.h"
#include "game/stage/StageComponents.h"
#include "game/stage/StageObjectComponents.h"
#include "game/stage/importer/TiledStageLoader.h"

namespace keldra {

namespace {
// Each string is the name that content uses for the type or field, and the member pointer says
// where the value goes. A C++ member can be renamed freely as long as its string stays the same.
void RegisterCoreComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<AudioSystem>("AudioSystem").Field("m_StartupBanks", &AudioSystem::m_StartupBanks);
    registry.Register<AudioSourceController>("AudioSourceController");
    registry.Register<TovelVibe>("TovelVibe").Method("OnClick", &TovelVibe::OnClick);
    registry.Register<SlowManager>("SlowManager");
    registry.Register<GameManager>("GameManager").Field("m_Background", &GameManager::m_Background);
    registry.Register<GameStateManager>("GameStateManager");
}

// The advert interval is the last of the switches the player record fixes at start-up. The stage
// hooks set the hook afresh just before, so wrapping it here never nests.
void WireServiceSwitches() {
    // The init-capture copies the present hook before the assignment replaces it. Calling
    // PlayerHooks::ApplyFeatureSwitches from inside the body instead would make the lambda call
    // itself without end.
    PlayerHooks::ApplyFeatureSwitches = [stageSwitches = PlayerHooks::ApplyFeatureSwitches] {
        // The earlier hook may be unset; the interval is then still applied.
        if (stageSwitches) stageSwitches();
        // Written after the stage switches have run, so 10 stands whatever they did to the
        // interval.
        AdManager::adInterval = 10;
    };
}

void RegisterStageComponents() {
    engine::ComponentRegistry::Global()
        .Register<AssetManager>("AssetManager")
        .Field("m_StageListSetup", &AssetManager::m_StageListSetup)
        .Field("m_StageListSetupAfter", &AssetManager::m_StageListSetupAfter)
        .Field("m_BossStageListSetup", &AssetManager::m_BossStageListSetup)
        .Field("m_BallTemplate", &AssetManager::m_BallTemplate)
        .Field("m_WallTemplate", &AssetManager::m_WallTemplate)
        .Field("m_PenTemplate", &AssetManager::m_PenTemplate)
        .Field("m_SkinListSetup", &AssetManager::m_SkinListSetup)
        .Field("m_MissionSetup", &AssetManager::m_MissionSetup)
        .Field("bossInterbal", &AssetManager::bossInterbal);
}
}  // namespace

void RegisterGameComponents() {
    engine::RegisterAudioComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterUiComponents();
    RegisterCoreComponents();
    RegisterStageComponents();
    RegisterDrawingComponents();
    WireDrawingHooks();
    RegisterStageObjectComponents();
    RegisterStageLifecycleComponents();
    WireStageHooks();
    RegisterTiledStageFormat();
    // Every launch replaces the reminder schedule.
    PlayerHooks::RegisterNotifications = [] { LocalPushNotification::InitNotification(); };
    RegisterPlayerComponents();
    RegisterScreenComponents();
    RegisterShowcaseComponents();
    RegisterPhoneServiceComponents();
    RegisterServiceComponents();
    WireResultScreenSwitches();
    // Stays after WireStageHooks: it wraps whatever hook is set at this moment, and a later plain
    // assignment to that hook would drop the advert interval.
    WireServiceSwitches();
}

}  // namespace keldra
