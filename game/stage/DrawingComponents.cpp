/*
 * Connects the drawing and tutorial classes to the engine's component registry and to the player
 * hooks. The two functions are independent of each other.
 */
#include "game/stage/DrawingComponents.h"

#include "engine/core/Registry.h"
#include "game/player/PlayerHooks.h"
#include "game/stage/DrawManager.h"
#include "game/stage/InputManager.h"
#include "game/stage/PenAnimation.h"
#include "game/stage/Tutorial.h"
#include "game/stage/TutorialManager.h"
#include "game/stage/Wall.h"
#include "game/stage/WallManager.h"

namespace keldra {

void RegisterDrawingComponents() {
    // The registry is global, so one registration serves every user of it in the process.
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<InputManager>("InputManager");
    registry.Register<DrawManager>("DrawManager");
    registry.Register<WallManager>("WallManager");
    registry.Register<TutorialManager>("TutorialManager");
    // The strings are the names content refers to, separate from the C++ members. Renaming a
    // member is harmless while its string stays the same; changing a string, even the spelling
    // "StartTutoarial", breaks content that uses it.
    registry.Register<Wall>("Wall")
        .Field("m_Collider", &Wall::m_Collider)
        .Field("m_Renderer", &Wall::m_Renderer)
        .Field("isTutorial", &Wall::isTutorial)
        .Field("m_PlainColor", &Wall::m_PlainColor)
        .Field("m_PlainHighlight", &Wall::m_PlainHighlight)
        .Field("m_PlainShadow", &Wall::m_PlainShadow)
        .Field("m_SkinColor", &Wall::m_SkinColor)
        .Field("m_SkinHighlight", &Wall::m_SkinHighlight)
        .Field("m_SkinShadow", &Wall::m_SkinShadow);
    registry.Register<PenAnimation>("PenAnimation")
        .Field("speed", &PenAnimation::speed)
        .Field("range", &PenAnimation::range);
    registry.Register<Tutorial>("Tutorial")
        .Field("m_WaitingTime", &Tutorial::m_WaitingTime)
        .Field("m_AnimationTime", &Tutorial::m_AnimationTime)
        .Field("m_Hand", &Tutorial::m_Hand)
        .Field("m_Wall", &Tutorial::m_Wall)
        .Field("m_StartTransform", &Tutorial::m_StartTransform)
        .Field("m_EndTransform", &Tutorial::m_EndTransform)
        .Method("StartTutoarial", &Tutorial::StartTutoarial)
        .Method("StopTutorial", &Tutorial::StopTutorial);
}

void WireDrawingHooks() {
    // The lambda captures nothing and writes a static, so it depends on no wall being alive, and
    // calling this again just assigns an equivalent function.
    PlayerHooks::SetWallTexture = [](const std::string& wallTexture) { Wall::nowWallTex = wallTexture; };
}

}  // namespace keldra
