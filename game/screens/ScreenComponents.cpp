#include "game/screens/ScreenComponents.h"

#include "engine/core/Registry.h"
#include "game/screens/AnimatorEventController.h"
#include "game/screens/ScreenBench.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiSystem.h"

namespace keldra {

void RegisterScreenComponents() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<UiSystem>("UiSystem");
    registry.Register<UiManager>("UiManager")
        .Field("m_CanvasTransform", &UiManager::m_CanvasTransform)
        .Field("m_CanvasRectTransform", &UiManager::m_CanvasRectTransform)
        .Field("m_UiCamera", &UiManager::m_UiCamera)
        .Field("m_UiObjectSetupList", &UiManager::m_UiObjectSetupList);
    registry.Register<AnimatorEventController>("AnimatorEventController")
        .Method("OnAnimationEvent", &AnimatorEventController::OnAnimationEvent);
    registry.Register<ScreenBench>("ScreenBench").Field("m_ActivateScreens", &ScreenBench::m_ActivateScreens);
}

}  // namespace keldra
