#pragma once
// A clickable UI object: raises m_OnClick when a pointer goes down and comes up over it without
// dragging away. Its target graphic shows the state: darker while pressed, dimmed when it
// cannot be used. The object itself presses down while held (m_PressedScale of its scale) and
// springs back with a little overshoot when let go, on real time so it feels the same in slow
// motion; m_PressedScale 1 keeps it still.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace keldra::engine {

class Graphic;

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    bool m_Interactable = true;
    // The graphic that shows the state; the object's own graphic when left empty.
    Ref<Graphic> m_TargetGraphic;
    Color m_PressedTint{0.78f, 0.78f, 0.78f, 1};
    Color m_DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    float m_PressedScale = 0.92f;
    Event<> m_OnClick;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    // Its own flag, enabled in an active object, and no CanvasGroup above forbidding it.
    bool IsInteractable() const;
    bool IsPressed() const { return m_PressCount > 0; }
    Graphic* TargetGraphic() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    // Puts the current look on the target graphic; the canvas calls it as it draws, with
    // whether the groups above allow interaction.
    void ApplyLook(bool groupsAllowInteraction);

    // The press's share of the object's scale now (1 at rest).
    float PressScale() const { return m_ScaleFactor; }

private:
    void StopPressMotion();

    int m_PressCount = 0;  // pointers holding it down
    // The spring that moves the object's scale; m_RestScale is the scale it had before.
    bool m_Moving = false;
    float m_ScaleFactor = 1;
    float m_ScaleVelocity = 0;
    Vec3 m_RestScale = Vec3::One();
};

}  // namespace keldra::engine
