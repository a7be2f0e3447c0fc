/*
 * Ties the names used in content to C++ members, so that the result screen and its parts can be
 * built, filled and called from data. Clip properties are bound first, then each component is
 * registered with its fields and the methods that can be called by name. Apart from that, a
 * start-up hook is extended to turn on a class-wide switch of the result screen.
 */
#include "engine/anim/AnimationBindings.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerHooks.h"
#include "game/screens/AnimatorEventController.h"
#include "game/screens/CoinMultiplyButton.h"
#include "game/screens/ResultBench.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UiMissionProgress.h"
#include "game/screens/UiResult.h"
#include "game/screens/UiResultMission.h"
#include "game/stage/StageVisuals.h"

namespace keldra {

namespace {
// What the screens' clips move: fades, slides, fills and tints of UI parts. Registered before any
// clip is loaded; a second registration of the same property keeps the first.
void RegisterUiAnimationProperties() {
    // Each binding pairs a component name and a property name with the member that a clip's curve
    // writes. The strings are keys shared with the clips, so renaming a C++ member leaves the
    // clips valid as long as its string stays the same.
    auto& bindings = engine::AnimationBindings::Global();
    bindings.RegisterField("CanvasGroup", "m_Alpha", &engine::CanvasGroup::m_Alpha);
    bindings.RegisterField("RectTransform", "m_AnchoredPosition", &engine::RectTransform::m_AnchoredPosition);
    bindings.RegisterField("RectTransform", "m_SizeDelta", &engine::RectTransform::m_SizeDelta);
    bindings.RegisterField("Image", "m_Color", &engine::Image::m_Color);
    bindings.RegisterField("Image", "m_FillAmount", &engine::Image::m_FillAmount);
    bindings.RegisterField("Text", "m_Color", &engine::Text::m_Color);
}
}  // namespace

// Has to run before content that names these components is loaded, since the names are looked up
// in the registry filled here.
void RegisterResultScreenComponents() {
    RegisterUiAnimationProperties();
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<UiResultGetCoin>("UiResultGetCoin")
        .Field("m_NumText", &UiResultGetCoin::m_NumText)
        .Field("m_CoinTransform", &UiResultGetCoin::m_CoinTransform)
        .Field("m_Prefix", &UiResultGetCoin::m_Prefix);
    // Only the references to other objects are filled from content. The rate, base, minimum and
    // countdown permission are run-time state that arrives through Set. OnLoopStart is registered
    // because the loop clip's event calls it by name; without that a started countdown would never
    // lower the rate.
    registry.Register<CoinMultiplyButton>("CoinMultiplyButton")
        .Field("m_MultiplyRateText", &CoinMultiplyButton::m_MultiplyRateText)
        .Field("m_NumCoinText", &CoinMultiplyButton::m_NumCoinText)
        .Field("m_Animation", &CoinMultiplyButton::m_Animation)
        .Field("m_CoinRectTransform", &CoinMultiplyButton::m_CoinRectTransform)
        .Field("m_Button", &CoinMultiplyButton::m_Button)
        .Method("OnLoopStart", &CoinMultiplyButton::OnLoopStart);
    registry.Register<UiMissionProgress>("UiMissionProgress")
        .Field("m_Progress", &UiMissionProgress::m_Progress)
        .Field("m_CounterText", &UiMissionProgress::m_CounterText)
        .Field("m_CoinText", &UiMissionProgress::m_CoinText)
        .Field("m_CoinAnimation", &UiMissionProgress::m_CoinAnimation);
    // StartAddProgress is registered as a method so that content can call it by name, while the
    // three progress fields are references filled from content.
    registry.Register<UiResultMission>("UiResultMission")
        .Field("m_StageClearProgress", &UiResultMission::m_StageClearProgress)
        .Field("m_PressGoalProgress", &UiResultMission::m_PressGoalProgress)
        .Field("m_NoRetryProgress", &UiResultMission::m_NoRetryProgress)
        .Method("StartAddProgress", &UiResultMission::StartAddProgress);
    // The strings, such as m_ContiueButton, overPlayerText or total, are keys matched against
    // stored content and not mere labels. Change one only together with the content that uses it.
    // The button handlers are registered so that content can name them; the bench calls some of
    // the same handlers directly, so both ways run the same code.
    registry.Register<UiResult>("UiResult")
        .Field("m_DelayRootAnimator", &UiResult::m_DelayRootAnimator)
        .Field("m_AnimatorEventController", &UiResult::m_AnimatorEventController)
        .Field("m_ButtonRoot", &UiResult::m_ButtonRoot)
        .Field("m_GetCoin", &UiResult::m_GetCoin)
        .Field("m_NoThanksCoin", &UiResult::m_NoThanksCoin)
        .Field("m_CoinMultiplyButton", &UiResult::m_CoinMultiplyButton)
        .Field("m_ContiueButton", &UiResult::m_ContiueButton)
        .Field("m_EmotionalTextSelector", &UiResult::m_EmotionalTextSelector)
        .Field("m_EmojiSelector", &UiResult::m_EmojiSelector)
        .Field("m_CoinIconTransform", &UiResult::m_CoinIconTransform)
        .Field("m_UserCoinText", &UiResult::m_UserCoinText)
        .Field("m_PresentProgressText", &UiResult::m_PresentProgressText)
        .Field("m_PresentProgressBar", &UiResult::m_PresentProgressBar)
        .Field("m_SkinIcon", &UiResult::m_SkinIcon)
        .Field("m_SkinIconCover", &UiResult::m_SkinIconCover)
        .Field("m_SkinIconMovie", &UiResult::m_SkinIconMovie)
        .Field("m_PresentCoin", &UiResult::m_PresentCoin)
        .Field("m_SkinReactRoot", &UiResult::m_SkinReactRoot)
        .Field("m_SkinReactText", &UiResult::m_SkinReactText)
        .Field("m_ResultMission", &UiResult::m_ResultMission)
        .Field("m_MissionAnimation", &UiResult::m_MissionAnimation)
        .Field("m_ProgressMask", &UiResult::m_ProgressMask)
        .Field("overPlayerText", &UiResult::overPlayerText)
        .Field("bossProgress", &UiResult::bossProgress)
        .Field("total", &UiResult::total)
        .Method("PlayVfxGameClear", &UiResult::PlayVfxGameClear)
        .Method("FinishAnimation", &UiResult::FinishAnimation)
        .Method("OnSelectContinueButton", &UiResult::OnSelectContinueButton)
        .Method("OnSelectGetx3Button", &UiResult::OnSelectGetx3Button)
        .Method("OnSelectNoThanksButton", &UiResult::OnSelectNoThanksButton)
        .Method("OnSelectGetSkinButton", &UiResult::OnSelectGetSkinButton)
        .Method("OnSelectLoseSkinButton", &UiResult::OnSelectLoseSkinButton);
    // Values from content replace the defaults in the class, such as 120 coins or a pause of 1
    // second. No method is registered, because the rounds are driven by the screen's finish event
    // and by timers; the timer handle is run-time state and stays out.
    registry.Register<ResultBench>("ResultBench")
        .Field("m_SkinListSetup", &ResultBench::m_SkinListSetup)
        .Field("m_MissionSetup", &ResultBench::m_MissionSetup)
        .Field("m_Level", &ResultBench::m_Level)
        .Field("m_PresentProgress", &ResultBench::m_PresentProgress)
        .Field("m_Coins", &ResultBench::m_Coins)
        .Field("m_AutoPress", &ResultBench::m_AutoPress)
        .Field("m_PauseSeconds", &ResultBench::m_PauseSeconds);
}

// Fixed at start-up with the other class-wide switches: boss levels show the share of players
// passed instead of the present gauge.
void WireResultScreenSwitches() {
    // The capture takes the earlier hook before the assignment replaces it, so hooks wired
    // elsewhere keep working and run first. The earlier hook may be empty, hence the test before
    // the call. The switch is set when the hook is run, not when it is wired here.
    PlayerHooks::ApplyFeatureSwitches = [earlier = PlayerHooks::ApplyFeatureSwitches] {
        if (earlier) earlier();
        UiResult::overPlayersTextIs = true;
    };
}

}  // namespace keldra
