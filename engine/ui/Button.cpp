/*
 * Pointer events only change a count of holding pointers; Update and ApplyLook read that count to
 * choose the spring's target and the tint. A press starts the motion and Update ends it once the
 * spring has settled. While m_Moving is set, the object's local scale is rewritten every Update
 * from m_RestScale.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace keldra::engine {

void Button::Awake() {
    RectTransform::Require(GetGameObject()).m_Button = this;
}

void Button::OnDisable() {
    m_PressCount = 0;
    StopPressMotion();
}

void Button::Update() {
    if (!m_Moving) return;
    // A stiff, lightly damped spring: it dips in about 60 ms and overshoots a little on release.
    constexpr float STIFFNESS = 900;
    // Critical damping here is 2 * sqrt(900) = 60, and 21 / 60 = 0.35.
    constexpr float DAMPING = 21;  // 0.35 of critical
    constexpr float SETTLED = 1e-3f;
    const float deltaTime = std::min(GetTime().UnscaledDeltaTime(), 1.0f / 30);
    const float target = IsPressed() ? m_PressedScale : 1;
    // Semi-implicit Euler in small steps keeps the spring stable at any frame rate.
    const int steps = std::max(1, static_cast<int>(std::ceil(deltaTime / (1.0f / 240))));
    const float step = deltaTime / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        m_ScaleVelocity += (STIFFNESS * (target - m_ScaleFactor) - DAMPING * m_ScaleVelocity) * step;
        m_ScaleFactor += m_ScaleVelocity * step;
    }
    // Both tests are needed: during the overshoot the scale passes through 1 at speed. A held
    // button never settles here.
    if (!IsPressed() && std::fabs(m_ScaleFactor - 1) < SETTLED && std::fabs(m_ScaleVelocity) < SETTLED * 10) {
        StopPressMotion();
        return;
    }
    GetTransform().SetLocalScale(m_RestScale * m_ScaleFactor);
}

void Button::StopPressMotion() {
    // m_RestScale holds a captured scale only while moving; writing it otherwise would replace the
    // object's scale with a stale one.
    if (!m_Moving) return;
    m_Moving = false;
    m_ScaleFactor = 1;
    m_ScaleVelocity = 0;
    GetTransform().SetLocalScale(m_RestScale);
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
    if (!IsInteractable()) return;
    ++m_PressCount;
    // A second press during the motion must not capture the squeezed scale as the rest scale.
    if (!m_Moving && m_PressedScale != 1) {
        m_RestScale = GetTransform().LocalScale();
        m_Moving = true;
    }
}

void Button::OnPointerUp(const PointerEvent&) {
    // OnDisable may have zeroed the count while a pointer was still down, so its later release
    // must not make it negative.
    if (m_PressCount > 0) --m_PressCount;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) m_OnClick.Raise();
}

void Button::ApplyLook(bool groupsAllowInteraction) {
    Graphic* target = TargetGraphic();
    if (target == nullptr) return;
    if (!m_Interactable || !groupsAllowInteraction) {
        target->SetStateTint(m_DisabledTint);
    } else {
        target->SetStateTint(IsPressed() ? m_PressedTint : Color::White());
    }
}

}  // namespace keldra::engine
