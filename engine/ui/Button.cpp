/*
 * Counts the pointers holding the button, raises m_OnClick for clicks while it is interactable,
 * and picks the target graphic's tint from that state.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace keldra::engine {

void Button::Awake() {
    RectTransform::Require(GetGameObject()).m_Button = this;
}

void Button::OnDisable() {
    // A button disabled while held could otherwise come back looking pressed.
    m_PressCount = 0;
}

bool Button::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* target = m_TargetGraphic.Get()) return target;
    const RectTransform* rect = RectTransform::Find(GetGameObject());
    return rect != nullptr ? rect->m_Graphic.Get() : nullptr;
}

void Button::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) ++m_PressCount;
}

void Button::OnPointerUp(const PointerEvent&) {
    // An up can follow a press that was ignored or that OnDisable cleared; the count must not go
    // below zero.
    if (m_PressCount > 0) --m_PressCount;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) m_OnClick.Raise();
}

void Button::ApplyLook(bool groupsAllowInteraction) {
    Graphic* target = TargetGraphic();
    if (target == nullptr) return;
    // Disabled wins over pressed, so a held button that stops being interactable shows the
    // disabled tint.
    if (!m_Interactable || !groupsAllowInteraction) {
        target->SetStateTint(m_DisabledTint);
    } else {
        target->SetStateTint(IsPressed() ? m_PressedTint : Color::White());
    }
}

}  // namespace keldra::engine
