#include "game/screens/UiHoldArea.h"

namespace keldra {

void UiHoldArea::OnPointerDown(const engine::PointerEvent&) {
    // A second finger on the area holds nothing more; the spring is held once.
    if (m_PressCount++ == 0) m_OnPointerDown.Raise();
}

void UiHoldArea::OnPointerUp(const engine::PointerEvent&) {
    if (m_PressCount == 0) return;
    if (--m_PressCount == 0) m_OnPointerUp.Raise();
}

void UiHoldArea::OnDisable() {
    if (m_PressCount == 0) return;
    m_PressCount = 0;
    m_OnPointerUp.Raise();
}

}  // namespace keldra
