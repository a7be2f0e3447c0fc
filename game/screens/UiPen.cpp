/*
 * Shows and hides the pen screen by toggling its own object.
 */
#include "game/screens/UiPen.h"

#include "engine/core/GameObject.h"

namespace keldra {

void UiPen::UiActivate() {
    GetGameObject().SetActive(true);
}

void UiPen::UiDeactivate() {
    GetGameObject().SetActive(false);
}

}  // namespace keldra
