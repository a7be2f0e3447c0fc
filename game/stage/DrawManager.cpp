/*
 * Carries a finger's stroke from the screen to a wall. InputManager calls StartDraw, UpdateDraw
 * and FinishDraw, which project the point with ProjectToDrawable and pass the hit on to
 * WallManager and the pen. AcceptStroke then chooses between an ordinary wall and one laid on the
 * tutorial line. DrawInitialize has to run first, since it sets the layer mask the projection
 * uses; StartStage and FinishStage then open and close drawing.
 */
#include "game/stage/DrawManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/Vibration.h"
#include "game/services/AnalyticsManager.h"
#include "game/stage/AssetManager.h"
#include "game/stage/InputManager.h"
#include "game/stage/SlowManager.h"
#include "game/stage/TutorialManager.h"
#include "game/stage/WallManager.h"

namespace keldra {

using engine::Vec2;
using engine::Vec3;

void DrawManager::DrawInitialize() {
    CreatePen();
    // The layer's index modulo 32; a project without the layer (-1) gets the top bit.
    const int layer = GetRuntime().Names().LayerIndex(DRAWABLE_LAYER);
    if (layer < 0) engine::LogWarning("DrawManager: the project has no layer named '", DRAWABLE_LAYER, "'");
    m_DrawableLayerMask = 1u << (static_cast<unsigned>(layer) & 31u);

    // The callbacks are kept by other managers and may run after this one is gone, so each goes
    // through a Ref and does nothing when Get gives null.
    engine::Ref<DrawManager> self(this);
    if (InputManager* input = InputManager::GetInstance()) {
        // The order is start, end, update. Registering again replaces all three, so unlike the
        // tutorial event below this needs no guard against a second initialisation.
        input->RegisterOnInput(
            [self](Vec2 point) {
                if (DrawManager* draw = self.Get()) draw->StartDraw(point);
            },
            [self](Vec2 point) {
                if (DrawManager* draw = self.Get()) draw->FinishDraw(point);
            },
            [self](Vec2 point) {
                if (DrawManager* draw = self.Get()) draw->UpdateDraw(point);
            });
    }
    TutorialManager* tutorials = TutorialManager::GetInstance();
    if (tutorials != nullptr && m_ListenedTutorials.Get() != tutorials) {
        tutorials->m_OnTriggerTutorial.Add([self] {
            if (DrawManager* draw = self.Get()) draw->OnTriggerTutorial();
        });
        m_ListenedTutorials = tutorials;
    }
    m_IsActive = false;
}

// A pen that still exists is kept. On either failure m_Pen stays null, which ShowPen and MovePen
// accept, so drawing works without a cursor.
void DrawManager::CreatePen() {
    if (m_Pen.Get() != nullptr) return;
    const AssetManager* assets = AssetManager::GetInstance();
    if (assets == nullptr || assets->GetPenTemplate() == nullptr) {
        engine::LogError(
            "DrawManager: no pen template (AssetManager m_PenTemplate); strokes are drawn without a pen");
        return;
    }
    engine::GameObject& pen = engine::Instantiate(GetScene(), *assets->GetPenTemplate());
    m_Pen = pen.GetComponent<PenAnimation>();
    if (m_Pen.Get() == nullptr) {
        engine::LogError("DrawManager: the pen template '", assets->GetPenTemplate()->Name(),
                         "' has no PenAnimation on its root");
        GetScene().Destroy(pen);
        return;
    }
    ShowPen(false);
}

void DrawManager::StartStage() {
    if (TutorialManager* tutorials = TutorialManager::GetInstance()) tutorials->StartTutorial();
    m_IsActive = true;
    // In hold mode a tutorial stage takes strokes from the start too, before any line froze it.
    SetInputEnabled(true);
}

// Turning input off freezes InputManager, so no end callback arrives for a stroke in progress. The
// speed, pen and wall that FinishDraw would have settled are therefore settled here; the AD and
// SHOP channels keep their rates.
void DrawManager::FinishStage() {
    m_IsActive = false;
    SetInputEnabled(false);
    if (SlowManager* slow = SlowManager::GetInstance()) {
        slow->SetSlow(SlowManager::E_SLOW_CHANNEL::TUTORIAL, 1);
        slow->SetSlow(SlowManager::E_SLOW_CHANNEL::INPUT, 1);
    }
    ShowPen(false);
    if (WallManager* walls = WallManager::GetInstance()) walls->CancelDrawWall();
}

// Empty when there is no main camera, no physics system, or nothing on the drawable layer under
// the point. Callers treat all three as off the surface.
std::optional<Vec3> DrawManager::ProjectToDrawable(Vec2 screenPoint) const {
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    const auto* physics = GetRuntime().GetSystem<engine::PhysicsWorld>();
    if (camera == nullptr || physics == nullptr) return std::nullopt;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    auto hit = physics->Raycast3D(ray.origin, ray.direction, m_DrawableLayerMask);
    if (!hit) return std::nullopt;
    return hit->point;
}

void DrawManager::StartDraw(Vec2 point) {
    // Cleared before the checks below, so a stroke that begins paused or off the surface cannot
    // inherit the flag of an earlier one.
    m_StrokeHasWall = false;
    if (!m_IsActive) return;
    const std::optional<Vec3> hit = ProjectToDrawable(point);
    if (!hit) return;
    WallManager* walls = WallManager::GetInstance();
    if (walls != nullptr) {
        walls->StartDrawWall(*hit);
        m_StrokeHasWall = walls->GetDrawingWall() != nullptr;
    }
    ShowPen(true);
    MovePen(*hit);
    // While a tutorial line is armed the tutorial channel decides the speed.
    const TutorialManager* tutorials = TutorialManager::GetInstance();
    // With the other channels at 1, a real second then advances the game by 0.05 seconds.
    if (tutorials == nullptr || !tutorials->IsActiveTutorial()) SetInputSlow(SLOW_RATE);
}

void DrawManager::UpdateDraw(Vec2 point) {
    if (!m_IsActive) return;
    const std::optional<Vec3> hit = ProjectToDrawable(point);
    if (!hit) return;  // off the surface the wall keeps its last shape
    if (WallManager* walls = WallManager::GetInstance()) walls->UpdateDrawWall(*hit);
    MovePen(*hit);
}

void DrawManager::FinishDraw(Vec2 point) {
    // Paused: what the stroke left (pen, slow motion, wall in progress) waits for FinishStage.
    if (!m_IsActive) return;
    WallManager* walls = WallManager::GetInstance();
    const std::optional<Vec3> hit = ProjectToDrawable(point);
    // The wall is asked for again besides the flag, because FinishStage cancels it without
    // clearing m_StrokeHasWall.
    if (!hit) {
        if (walls != nullptr) walls->CancelDrawWall();
    } else if (m_StrokeHasWall && walls != nullptr && walls->GetDrawingWall() != nullptr) {
        // A stroke that began off the surface (or while drawing was paused) has no wall, and
        // its end changes nothing.
        if (AcceptStroke(*hit)) VibrationUtility::PlayVib(VIB_TYPE::WEAK);
    }
    // Every stroke that ended while drawing was on counts, made into a wall or not.
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance()) analytics->DrewWall();
    m_StrokeHasWall = false;
    ShowPen(false);
    // Reached for a cancelled stroke too, so the slow motion ends with the finger. Only the INPUT
    // channel is reset; a tutorial's own rate stays in force.
    SetInputSlow(1);
}

// Needs an existing WallManager, which FinishDraw has checked. The result only decides the
// vibration: a tutorial miss gives false even when it leaves a wall.
bool DrawManager::AcceptStroke(Vec3 hit) {
    WallManager& walls = *WallManager::GetInstance();
    TutorialManager* tutorials = TutorialManager::GetInstance();
    if (tutorials == nullptr || !tutorials->IsTutorial()) {
        walls.EndDrawWall(hit);
        return true;
    }
    if (tutorials->DecideInput(walls.GetDrawStartPosition().XY(), hit.XY())) {
        // The wall takes the tutorial's end points, not the finger's. They are read before
        // ToNextTutorial moves on from this line.
        walls.EndDrawWallTutorial(tutorials->GetTutorialStartPosition(), tutorials->GetTutorialEndPosition());
        tutorials->ToNextTutorial();
        if (!tutorials->IsTutorial()) SetInputEnabled(true);
        return true;
    }
    // A miss still becomes an ordinary wall; the line stays armed and the game stays frozen.
    if (TutorialManager::s_IsTutorialDrawable != nullptr && TutorialManager::s_IsTutorialDrawable())
        walls.EndDrawWall(hit);
    return false;
}

// Only the reading of input is switched on; while m_IsActive is false the strokes are still
// refused.
void DrawManager::OnTriggerTutorial() {
    SetInputEnabled(true);
}

// Switches the whole object, so each showing runs PenAnimation::OnEnable, which sets the tilt back
// to its resting angle.
void DrawManager::ShowPen(bool show) {
    if (PenAnimation* pen = m_Pen.Get()) pen->GetGameObject().SetActive(show);
}

// The pen keeps its own depth: a hit at (2, 3, 5) moves a pen at z -1 to (2, 3, -1).
void DrawManager::MovePen(Vec3 hit) {
    PenAnimation* pen = m_Pen.Get();
    if (pen == nullptr) return;
    engine::Transform& transform = pen->GetTransform();
    transform.SetPosition({hit.x, hit.y, transform.Position().z});
}

void DrawManager::SetInputSlow(float rate) {
    if (SlowManager* slow = SlowManager::GetInstance())
        slow->SetSlow(SlowManager::E_SLOW_CHANNEL::INPUT, rate);
}

// Stops or resumes the callbacks at their source, whereas m_IsActive lets them arrive and makes
// them return early.
void DrawManager::SetInputEnabled(bool enabled) {
    if (InputManager* input = InputManager::GetInstance()) input->SetIsActive(enabled);
}

}  // namespace keldra
