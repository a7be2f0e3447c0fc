#include "game/screens/UiHome.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screens/UiUtility.h"
#include "game/stage/StageManager.h"

namespace keldra {

void UiHome::UiInitialize() {
    UiObject::UiInitialize();
    if (engine::Button* start = m_StartButton.Get())
        start->m_OnClick.Add(engine::Ref<engine::Object>(this), [this] { OnSelectStartButton(); });
}

void UiHome::UiActivate() {
    GetGameObject().SetActive(true);
    if (!StageManager::holdGame) return;
    GetGameObject().SetActive(false);
    // By name, as a press of the start button would run it; it dies with the screen.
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
