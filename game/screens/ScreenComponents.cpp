/*
 * Fills the global component registry with the UI framework, the screens and their helpers, tying
 * each class to the name, fields and button or animation methods that content refers to. The
 * treasure and result screen classes are added through their own functions, called from here. A
 * static flag lets the whole pass run once per process.
 */
#include "game/screens/ScreenComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/AnimatorEventController.h"
#include "game/screens/ScreenBench.h"
#include "game/screens/TreasureBoxController.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiButtonSound.h"
#include "game/screens/UiGetCoinEffect.h"
#include "game/screens/UiGetCoinEffectField.h"
#include "game/screens/UiHeader.h"
#include "game/screens/UiHoldArea.h"
#include "game/screens/UiHome.h"
#include "game/screens/UiInGame.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiPen.h"
#include "game/screens/UiSystem.h"

namespace keldra {

void RegisterScreenComponents() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a further call returns at once and no class is registered
    // twice.
    registered = true;
    auto& registry = engine::ComponentRegistry::Global();
    RegisterTreasureComponents(registry);
    // Registered without fields, as it needs nothing from content here; ScreenBench can also add
    // one in code.
    registry.Register<UiSystem>("UiSystem");
    registry.Register<UiManager>("UiManager")
        .Field("m_CanvasTransform", &UiManager::m_CanvasTransform)
        .Field("m_CanvasRectTransform", &UiManager::m_CanvasRectTransform)
        .Field("m_UiCamera", &UiManager::m_UiCamera)
        .Field("m_UiObjectSetupList", &UiManager::m_UiObjectSetupList);
    // A method is found by its string, so renaming the C++ function leaves content working as long
    // as the string stays.
    registry.Register<AnimatorEventController>("AnimatorEventController")
        .Method("OnAnimationEvent", &AnimatorEventController::OnAnimationEvent);
    // Without m_RectTransform a coin still runs through its states and reports its end, but
    // nothing is seen to move.
    registry.Register<UiGetCoinEffect>("UiGetCoinEffect")
        .Field("m_RectTransform", &UiGetCoinEffect::m_RectTransform);
    registry.Register<UiGetCoinEffectField>("UiGetCoinEffectField")
        .Field("m_CoinEffectTemplate", &UiGetCoinEffectField::m_CoinEffectTemplate);
    registry.Register<UiAdProgress>("UiAdProgress")
        .Field("m_LoadingDisp", &UiAdProgress::m_LoadingDisp)
        .Field("m_Message", &UiAdProgress::m_Message);
    // m_Sound has a default in the class, so content names a sound only to replace the usual tap.
    registry.Register<UiButtonSound>("UiButtonSound").Field("m_Sound", &UiButtonSound::m_Sound);
    // Content that leaves m_CoinInterval out gets 0, which means no coin flights. The running
    // total, the next flight time and the icon's tween are private state and stay out of the
    // registry.
    registry.Register<ScreenBench>("ScreenBench")
        .Field("m_ActivateScreens", &ScreenBench::m_ActivateScreens)
        .Field("m_CoinSource", &ScreenBench::m_CoinSource)
        .Field("m_CoinTarget", &ScreenBench::m_CoinTarget)
        .Field("m_CoinCounter", &ScreenBench::m_CoinCounter)
        .Field("m_CoinValue", &ScreenBench::m_CoinValue)
        .Field("m_CoinInterval", &ScreenBench::m_CoinInterval)
        .Field("m_CoinDelay", &ScreenBench::m_CoinDelay)
        .Field("m_AdProgress", &ScreenBench::m_AdProgress);
    registry.Register<UiHome>("UiHome")
        .Field("m_StartButton", &UiHome::m_StartButton)
        .Method("OnSelectStartButton", &UiHome::OnSelectStartButton);
    registry.Register<UiHeader>("UiHeader")
        .Field("m_StageNumberText", &UiHeader::m_StageNumberText)
        .Field("m_NextStageNumberText", &UiHeader::m_NextStageNumberText);
    registry.Register<UiInGame>("UiInGame")
        .Field("m_ResetButtonAnimator", &UiInGame::m_ResetButtonAnimator)
        .Field("m_RestartButton", &UiInGame::m_RestartButton)
        .Field("m_SkipButton", &UiInGame::m_SkipButton)
        .Field("m_ShopButton", &UiInGame::m_ShopButton)
        .Field("m_HomeButton", &UiInGame::m_HomeButton)
        .Field("m_ShopAttention", &UiInGame::m_ShopAttention)
        .Field("m_GardenAttention", &UiInGame::m_GardenAttention)
        .Field("m_GardenObject", &UiInGame::m_GardenObject)
        .Field("m_GardenButton", &UiInGame::m_GardenButton)
        .Field("holdTutorial", &UiInGame::holdTutorial)
        .Field("m_HoldArea", &UiInGame::m_HoldArea)
        .Field("keys", &UiInGame::keys);
    registry.Register<UiHoldArea>("UiHoldArea");
    registry.Register<UiPen>("UiPen").Field("m_PenTransform", &UiPen::m_PenTransform);
    RegisterResultScreenComponents();
}

}  // namespace keldra
