#include "game/screens/ScreenBench.h"

#include "engine/core/GameObject.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiSystem.h"

namespace keldra {

void ScreenBench::Start() {
    UiSystem* uiSystem = UiSystem::GetInstance();
    if (uiSystem == nullptr) uiSystem = &GetGameObject().AddComponent<UiSystem>();
    uiSystem->UiInitialize();
    if (UiManager* manager = UiManager::GetInstance()) manager->UiInitialize();
    UiTypeList screens;
    for (const std::string& name : m_ActivateScreens) {
        if (auto type = UiManager::ResolveUiClass(name)) screens.push_back(*type);
    }
    uiSystem->ExecuteTransition(screens, {});
}

void ScreenBench::Update() {
    if (UiSystem* uiSystem = UiSystem::GetInstance()) uiSystem->UiUpdate();
}

}  // namespace keldra
