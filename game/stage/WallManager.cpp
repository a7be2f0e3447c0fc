/*
 * Carries a wall from the first touch to a solid piece of the stage. Starting a stroke makes a
 * wall from the template and keeps it as the wall in progress, updates stretch it, and both ways
 * of ending go through FinishWall, which makes it solid and moves it to the finished list.
 * Updating or ending with no wall in progress does nothing.
 */
#include "game/stage/WallManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/player/UserDataManager.h"
#include "game/stage/AssetManager.h"
#include "game/stage/StageObjectLinks.h"
#include "game/stage/TutorialManager.h"

namespace keldra {

void WallManager::StartDrawWall(engine::Vec3 position) {
    // A stroke whose end never reached the drawing manager (drawing was paused) left its wall
    // behind; it would otherwise stay on screen, never solid and never cleared.
    CancelDrawWall();
    const AssetManager* assets = AssetManager::GetInstance();
    const engine::TemplatePtr* wallTemplate = assets != nullptr ? &assets->GetWallTemplate() : nullptr;
    if (wallTemplate == nullptr || *wallTemplate == nullptr) {
        // The flag keeps a missing template from logging again on every stroke.
        if (!m_WarnedNoTemplate)
            engine::LogError("WallManager: no wall template (AssetManager m_WallTemplate); nothing is drawn");
        m_WarnedNoTemplate = true;
        return;
    }
    engine::GameObject& object = engine::Instantiate(GetScene(), **wallTemplate);
    Wall* wall = object.GetComponent<Wall>();
    if (wall == nullptr) {
        engine::LogError("WallManager: the wall template '", (*wallTemplate)->Name(),
                         "' has no Wall on its root");
        GetScene().Destroy(object);
        return;
    }
    m_DrawingWall = wall;
    m_StartPosition = position;
    wall->ChangeSize(position, position);
    // Balls must not hit a wall that is still changing under the finger; FinishWall turns the
    // collider on.
    wall->SetColliderEnabled(false);
}

void WallManager::UpdateDrawWall(engine::Vec3 position) {
    if (Wall* wall = m_DrawingWall.Get()) wall->ChangeSize(m_StartPosition, position);
}

void WallManager::EndDrawWall(engine::Vec3 position) {
    FinishWall(m_StartPosition, position);
}

void WallManager::EndDrawWallTutorial(engine::Vec3 startPosition, engine::Vec3 endPosition) {
    // Without this check the hold hint below could appear although no wall was finished.
    if (m_DrawingWall.Get() == nullptr) return;
    FinishWall(startPosition, endPosition);
    const UserDataManager* player = UserDataManager::GetInstance();
    // The first level's tutorial is followed by the hint for the hold control: the same hint
    // the spring hides when the control is pressed.
    if (player != nullptr && player->GetCurrentLevel() == 1 && UiInGameCallbacks::tutorialOnOff)
        UiInGameCallbacks::tutorialOnOff(true);
}

void WallManager::FinishWall(engine::Vec3 start, engine::Vec3 end) {
    Wall* wall = m_DrawingWall.Get();
    if (wall == nullptr) return;
    wall->ChangeSize(start, end);
    wall->SetColliderEnabled(true);
    m_WallList.push_back(wall);
    // Letting go here matters: the next StartDrawWall cancels whatever is still in progress and
    // would destroy the finished wall.
    m_DrawingWall = nullptr;
}

void WallManager::CancelDrawWall() {
    if (Wall* wall = m_DrawingWall.Get()) GetScene().Destroy(wall->GetGameObject());
    m_DrawingWall = nullptr;
}

void WallManager::ClearWall() {
    for (const engine::Ref<Wall>& wall : m_WallList) {
        // A wall destroyed elsewhere leaves an empty reference in the list, which is skipped.
        if (Wall* alive = wall.Get()) GetScene().Destroy(alive->GetGameObject());
    }
    m_WallList.clear();
    if (TutorialManager* tutorials = TutorialManager::GetInstance()) tutorials->ClearTutorial();
}

}  // namespace keldra
