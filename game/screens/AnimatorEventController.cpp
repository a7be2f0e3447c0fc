/*
 * Turns the plain int of a clip event into the typed event listeners hear.
 */
#include "game/screens/AnimatorEventController.h"

namespace keldra {

void AnimatorEventController::OnAnimationEvent(int type) {
    if (m_OnAnimationEvent.IsEmpty()) return;
    m_OnAnimationEvent.Raise(static_cast<E_ANIMATION_EVENT_TYPE>(type));
}

}  // namespace keldra
