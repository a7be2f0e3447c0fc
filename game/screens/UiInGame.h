#pragma once
// The screen of an attempt: restart (with a hint animation once the attempt has gone on for 30
// seconds), skip (after a rewarded advert), home, the shop and garden buttons with their
// attention badges, the hint that pulses over the spring, the hold area that holds the spring
// while it is pressed, and the key gauge that slides in when a key is picked up. The state
// machine listens to restart and skip.
//
// Content (prefabs/screens/UiInGame.json): the fields below name the screen's parts; the
// restart button's animator has the triggers "Start" (the hint) and "End".
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/screens/UiObject.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra::engine {
class Animator;
class Button;
class Image;
class RectTransform;
}  // namespace keldra::engine

namespace keldra {

class UiHoldArea;

class UiInGame : public UiObject, public UiInGameCallbacks {
public:
    static constexpr std::string_view START_TRIGGER = "Start";
    static constexpr std::string_view END_TRIGGER = "End";
    static constexpr float START_ANIMATION_TIME = 30.0f;
    // The key panel: in over KEY_PANEL_IN_TIME, out after KEY_PANEL_STAY over KEY_PANEL_OUT_TIME.
    static constexpr float KEY_PANEL_IN_TIME = 0.5f;
    static constexpr float KEY_PANEL_STAY = 4.0f;
    static constexpr float KEY_PANEL_OUT_TIME = 1.3f;
    static constexpr int KEYS_FOR_TREASURE = 3;

    engine::Ref<engine::Animator> m_ResetButtonAnimator;
    engine::Ref<engine::Button> m_RestartButton;
    engine::Ref<engine::Button> m_SkipButton;
    engine::Ref<engine::Button> m_ShopButton;
    engine::Ref<engine::Button> m_HomeButton;
    engine::Ref<engine::GameObject> m_ShopAttention;
    engine::Ref<engine::GameObject> m_GardenAttention;
    // The garden button as a whole (shown from level 10 on) and the part of it that is pressed.
    engine::Ref<engine::GameObject> m_GardenObject;
    engine::Ref<engine::Button> m_GardenButton;
    engine::Ref<engine::RectTransform> holdTutorial;
    // Anchored at the canvas' lower left corner: each attempt moves it over its spring.
    engine::Ref<UiHoldArea> m_HoldArea;
    // The key gauge; its parent is the panel that slides in, parked where the template puts it.
    engine::Ref<engine::Image> keys;

    engine::Event<> m_OnSelectRestart;
    engine::Event<> m_OnSelectSkip;

    void UiInitialize() override;
    void UiActivate() override;
    void UiDeactivate() override;
    void UiUpdate() override;
    void OnDestroy() override;

    void OnSelectRestartButton();
    // Asks for a rewarded advert with the game paused on the advert channel; the level is
    // skipped only when the reward is granted. A press while one is pending is ignored.
    void OnSelectSkipButton();
    void OnSelectShopButton();
    void OnSelectGardenButton();
    // Starts the whole game again from the main scene.
    void OnSelectToHome();
    // The hold area: pressing holds the current stage's spring, releasing lets it go.
    void PointerDown();
    void PointerUp();

    bool IsSelectAd() const { return m_IsSelectAd; }
    float GetTimer() const { return m_Timer; }

private:
    void OnActivated();
    void UpdateAttention();
    void OnCloseShop();
    void WireButtons();
    void PlaceHoldTutorial();
    void PlaceHoldArea();
    void StartHoldTutorialPulse();
    void ShowHoldTutorial(bool show);
    void KeyGet();
    void FireResetTrigger(std::string_view trigger);

    float m_Timer = 0;
    bool m_IsSelectAd = false;
    engine::Event<> m_OnPostSelectSkip;
    float m_KeyPanelParkedX = 0;
    engine::TweenHandle m_KeyPanelIn;
    engine::TweenHandle m_KeyPanelOut;
    engine::ListenerId m_ShopListener = 0;
    engine::ListenerId m_GardenListener = 0;
};

}  // namespace keldra
