#include "game/screens/UiHome.h"

#include "engine/core/GameObject.h"
#include "game/screens/UiUtility.h"
#include "game/stage/StageManager.h"

namespace keldra {

namespace {
constexpr float AUTO_START_DELAY = 1.0f;
}

void UiHome::UiActivate() {
    GetGameObject().SetActive(true);
    if (!StageManager::holdGame) return;
    GetGameObject().SetActive(false);
    Invoke("OnSelectStartButton", AUTO_START_DELAY);
}

void UiHome::UiDeactivate() {
    GetGameObject().SetActive(false);
}

void UiHome::OnSelectStartButton() {
    if (m_OnStart.IsEmpty()) return;
    m_OnStart.Raise(false);
    UiUtility::OnPressButton();
}

}  // namespace keldra
