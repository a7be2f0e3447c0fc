#pragma once
// Turns the finger's stroke into a wall. Each screen point is projected onto the stage's
// drawable surface (a 3D box on the layer "Drawable" in front of the main camera); while the
// finger is down the wall follows it, the pen cursor sits under it and the game runs at
// SLOW_RATE. On a tutorial stage a stroke that matches the tutorial line snaps onto it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/stage/PenAnimation.h"

namespace keldra {

class TutorialManager;

class DrawManager : public Singleton<DrawManager> {
public:
    // The game speed while a stroke is drawn.
    static constexpr float SLOW_RATE = 0.05f;
    static constexpr std::string_view DRAWABLE_LAYER = "Drawable";

    // Once at start-up: makes the pen, finds the drawable layer, takes the input manager's
    // stroke callbacks and listens for the tutorial's freeze. Strokes are refused until StartStage.
    void DrawInitialize();
    // The stage's balls are released: the first tutorial line is armed and strokes are accepted.
    void StartStage();
    // The level ended, restarted or was skipped: drawing stops and a stroke in progress is dropped.
    void FinishStage();
    // Pauses drawing while a full-screen panel is open (the stage manager, in pairs).
    void SetActive(bool active) { m_IsActive = active; }
    bool IsActive() const { return m_IsActive; }

    // The world point under a screen point on the drawable surface, or nothing off it.
    std::optional<engine::Vec3> ProjectToDrawable(engine::Vec2 screenPoint) const;

    PenAnimation* GetPen() const { return m_Pen.Get(); }
    uint32_t GetDrawableLayerMask() const { return m_DrawableLayerMask; }

private:
    void StartDraw(engine::Vec2 point);
    void UpdateDraw(engine::Vec2 point);
    void FinishDraw(engine::Vec2 point);
    void OnTriggerTutorial();
    // Makes a drawn wall of the finished stroke; false when the stroke was refused.
    bool AcceptStroke(engine::Vec3 hit);

    void ShowPen(bool show);
    void MovePen(engine::Vec3 hit);
    void SetInputSlow(float rate);
    void SetInputEnabled(bool enabled);
    void CreatePen();

    engine::Ref<PenAnimation> m_Pen;
    uint32_t m_DrawableLayerMask = 0;
    bool m_IsActive = false;
    // The stroke in progress began on the surface and has the wall in progress.
    bool m_StrokeHasWall = false;
    // The tutorial manager already listened to, so a second initialisation does not listen twice.
    engine::Ref<TutorialManager> m_ListenedTutorials;
};

}  // namespace keldra
