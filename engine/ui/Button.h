#pragma once
// A clickable UI object: raises m_OnClick when a pointer goes down and comes up over it without
// dragging away. Its target graphic shows the state: darker while pressed, dimmed when it
// cannot be used.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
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
    Event<> m_OnClick;

    void Awake() override;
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

private:
    int m_PressCount = 0;  // pointers holding it down
};

}  // namespace keldra::engine
