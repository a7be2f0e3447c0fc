/*
 * Runs the screen of an attempt and passes its input on to the spring, the adverts, the shop and
 * the garden. UiInitialize sets the hooks, subscribes to the shop and garden events and wires the
 * buttons; OnActivated then readies the screen for an attempt, both on activation and after a
 * skip. m_Timer counts down to the restart hint, and m_IsSelectAd keeps a second skip press out
 * while an advert is pending. Managers and the spring are looked up when needed, and the code
 * allows for their absence.
 */
#include "game/screens/UiInGame.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/UserDataManager.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiHoldArea.h"
#include "game/screens/UiInGameLinks.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiSystem.h"
#include "game/screens/UiUtility.h"
#include "game/services/AdManager.h"
#include "game/stage/SlowManager.h"
#include "game/stage/Spring.h"
#include "game/stage/StageManager.h"
#include "game/stage/TutorialManager.h"

namespace keldra {

namespace {
// The hint's pulse: a quick swell after a pause, then a slower settle; 1.1 s a loop.
constexpr float PULSE_GROWTH = 0.2f;
constexpr float PULSE_DELAY = 0.3f;
constexpr float PULSE_GROW_TIME = 0.2f;
constexpr float PULSE_SHRINK_TIME = 0.6f;

// Rate 0 stops the advert channel and 1 lets it run again; each path that sets 0 must reach a call
// with 1, or the game stays paused.
void SetAdvertSlow(float rate) {
    if (SlowManager* slow = SlowManager::GetInstance()) slow->SetSlow(SlowManager::E_SLOW_CHANNEL::AD, rate);
}

UiAdProgress* AdProgress() {
    UiSystem* ui = UiSystem::GetInstance();
    return ui != nullptr ? ui->GetUiObject<UiAdProgress>() : nullptr;
}

void SetVisible(engine::GameObject* object, bool visible) {
    if (object != nullptr) object->SetActive(visible);
}

// The rect of the panel that holds a part.
engine::RectTransform* ParentRect(engine::Component* part) {
    engine::Transform* parent = part != nullptr ? part->GetTransform().Parent() : nullptr;
    return parent != nullptr ? parent->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void UiInGame::UiInitialize() {
    UiObject::UiInitialize();
    // The hooks hold a Ref instead of a bare this, so a call that comes after the screen is gone
    // does nothing.
    retryAnimate = [self = engine::Ref<UiInGame>(this)] {
        if (UiInGame* screen = self.Get()) screen->FireResetTrigger(START_TRIGGER);
    };
    keyGet = [self = engine::Ref<UiInGame>(this)] {
        if (UiInGame* screen = self.Get()) screen->KeyGet();
    };
    PlaceHoldTutorial();
    StartHoldTutorialPulse();
    tutorialOnOff = [self = engine::Ref<UiInGame>(this)](bool show) {
        if (UiInGame* screen = self.Get()) screen->ShowHoldTutorial(show && StageManager::holdGame);
    };
    TutorialManager* tutorial = TutorialManager::GetInstance();
    ShowHoldTutorial(tutorial == nullptr || !tutorial->IsTutorial());
    const engine::Ref<engine::Object> owner(this);
    m_ShopListener = ShopLink::onCloseShop.Add(owner, [this] { OnCloseShop(); });
    m_GardenListener = GardenLink::onBackInGame.Add(owner, [this] { UpdateAttention(); });
    // Raised after m_OnSelectSkip, so its listeners have been called by the time the screen is set
    // up for the next attempt and the restart hint is ended.
    m_OnPostSelectSkip.Add(owner, [this] {
        OnActivated();
        FireResetTrigger(END_TRIGGER);
    });
    WireButtons();
    // Read before KeyGet has moved the panel; KeyGet sends it back to this x.
    if (engine::RectTransform* panel = ParentRect(keys.Get()))
        m_KeyPanelParkedX = panel->AnchoredPosition().x;
}

void UiInGame::WireButtons() {
    const engine::Ref<engine::Object> owner(this);
    auto wire = [&owner](engine::Button* button, auto handler) {
        if (button != nullptr) button->m_OnClick.Add(owner, handler);
    };
    wire(m_RestartButton.Get(), [this] { OnSelectRestartButton(); });
    wire(m_SkipButton.Get(), [this] { OnSelectSkipButton(); });
    wire(m_ShopButton.Get(), [this] { OnSelectShopButton(); });
    wire(m_HomeButton.Get(), [this] { OnSelectToHome(); });
    wire(m_GardenButton.Get(), [this] { OnSelectGardenButton(); });
    if (UiHoldArea* area = m_HoldArea.Get()) {
        area->m_OnPointerDown.Add(owner, [this] { PointerDown(); });
        area->m_OnPointerUp.Add(owner, [this] { PointerUp(); });
    }
}

void UiInGame::OnDestroy() {
    // These events are static and outlive the screen, so its listeners, which capture this, are
    // taken off here.
    ShopLink::onCloseShop.Remove(m_ShopListener);
    GardenLink::onBackInGame.Remove(m_GardenListener);
}

void UiInGame::UiActivate() {
    OnActivated();
}

void UiInGame::OnActivated() {
    m_IsSelectAd = false;
    m_Timer = START_ANIMATION_TIME;
    UpdateAttention();
    PlaceHoldArea();
    UserDataManager* record = UserDataManager::GetInstance();
    SetVisible(m_GardenObject.Get(), record != nullptr && record->GardenButtonIsActive());
    GetGameObject().SetActive(true);
}

// Switches the button's object alone; the screen's own object is left active.
void UiInGame::UiDeactivate() {
    // Off and on again: the restart button's animation goes back to its first state.
    if (engine::Animator* animator = m_ResetButtonAnimator.Get()) {
        engine::GameObject& button = animator->GetGameObject();
        button.SetActive(false);
        button.SetActive(true);
    }
}

void UiInGame::UiUpdate() {
    // Once the countdown has reached 0 this returns early, so the trigger fires here at most once
    // for each OnActivated.
    if (m_Timer <= 0) return;
    m_Timer -= GetTime().DeltaTime();
    if (m_Timer <= 0) FireResetTrigger(START_TRIGGER);
}

void UiInGame::FireResetTrigger(std::string_view trigger) {
    if (engine::Animator* animator = m_ResetButtonAnimator.Get()) animator->SetTrigger(trigger);
}

void UiInGame::UpdateAttention() {
    UserDataManager* record = UserDataManager::GetInstance();
    SetVisible(m_ShopAttention.Get(), record != nullptr && record->CanGetSkin(E_SKIN_TYPE::BALL));
    // The function is empty until something sets it, and calling an empty std::function throws, so
    // it is tested first.
    SetVisible(m_GardenAttention.Get(), GardenLink::shouldAttention && GardenLink::shouldAttention());
}

void UiInGame::OnCloseShop() {
    UpdateAttention();
}

void UiInGame::OnSelectRestartButton() {
    if (m_OnSelectRestart.IsEmpty()) return;
    m_OnSelectRestart.Raise();
    UiUtility::OnPressRevertButton();
}

// The flag and the pause are set before the advert is asked for, so a callback that runs inside
// StartAdReward still finds them set and can undo them. The callbacks hold a Ref, as the screen
// may be gone when the advert ends.
void UiInGame::OnSelectSkipButton() {
    if (m_IsSelectAd || m_OnSelectSkip.IsEmpty()) return;
    UiUtility::OnPressButton();
    m_IsSelectAd = true;
    SetAdvertSlow(0);
    if (UiAdProgress* progress = AdProgress()) progress->StartProgress();
    AdManager* adverts = AdManager::GetInstance();
    engine::Ref<UiInGame> self(this);
    auto onReceived = [self] {
        if (UiAdProgress* progress = AdProgress()) progress->FinishProgress();
        // Done before the screen is checked, so the pause is lifted even when the screen is gone.
        SetAdvertSlow(1);
        UiInGame* screen = self.Get();
        if (screen == nullptr) return;
        screen->m_IsSelectAd = false;
        screen->m_OnSelectSkip.Raise();
        screen->m_OnPostSelectSkip.Raise();
    };
    auto onFailed = [self] {
        if (UiAdProgress* progress = AdProgress()) progress->DispMessage();
        SetAdvertSlow(1);
        if (UiInGame* screen = self.Get()) screen->m_IsSelectAd = false;
    };
    // Without the advert service there is no advert to watch: the press fails as an unfilled
    // advert does, and the game does not stay paused.
    if (adverts == nullptr) {
        onFailed();
        return;
    }
    adverts->StartAdReward(onReceived, onFailed);
}

void UiInGame::OnSelectShopButton() {
    UiUtility::OnPressButton();
    // The shop stands over the in-game screen, which stays up beneath it.
    UiSystem* ui = UiSystem::GetInstance();
    // The class is looked up by name; when the lookup gives no class, nothing opens.
    std::optional<std::type_index> shop = UiManager::ResolveUiClass("UiShop");
    if (ui != nullptr && shop) ui->ExecuteTransition({*shop}, {});
}

void UiInGame::OnSelectGardenButton() {
    UiUtility::OnPressButton();
    if (GardenLink::wakeUpGarden) GardenLink::wakeUpGarden();
}

void UiInGame::OnSelectToHome() {
    UiUtility::OnPressRevertButton();
    GetRuntime().RequestSceneLoad("Main");
}

void UiInGame::PointerDown() {
    engine::LogInfo("pointer down");
    if (Spring* spring = Spring::nowSpringPosition.Get()) spring->HoldStart();
}

void UiInGame::PointerUp() {
    if (Spring* spring = Spring::nowSpringPosition.Get()) spring->HoldEnd();
}

// Called once, from UiInitialize, so the hint is placed over the spring of that time; with no
// hint, manager or spring its position is left alone.
void UiInGame::PlaceHoldTutorial() {
    engine::RectTransform* hint = holdTutorial.Get();
    UiManager* manager = UiManager::GetInstance();
    Spring* spring = Spring::nowSpringPosition.Get();
    if (hint == nullptr || manager == nullptr || spring == nullptr) return;
    hint->SetAnchoredPosition(
        manager->ConvertToCanvasPosition(spring->GetGameObject().GetTransform().Position()));
}

void UiInGame::PlaceHoldArea() {
    engine::RectTransform* area = m_HoldArea ? m_HoldArea->GetComponent<engine::RectTransform>() : nullptr;
    UiManager* manager = UiManager::GetInstance();
    Spring* spring = Spring::nowSpringPosition.Get();
    // Without a spring the area stays where it was last put.
    if (area == nullptr || manager == nullptr || spring == nullptr) return;
    // Springs stand anywhere along the bottom of a stage; the area keeps its height and goes
    // where this attempt's spring is.
    const engine::Vec2 over =
        manager->ConvertToCanvasPosition(spring->GetGameObject().GetTransform().Position());
    area->SetAnchoredPosition({over.x, area->AnchoredPosition().y});
}

void UiInGame::StartHoldTutorialPulse() {
    engine::RectTransform* hint = holdTutorial.Get();
    if (hint == nullptr) return;
    engine::Transform& transform = hint->GetGameObject().GetTransform();
    engine::TweenSystem* tweens = engine::FindTweenSystem(transform);
    if (tweens == nullptr) return;
    // The steps are relative and cancel out: a hint at scale 1 grows to 1.2 and shrinks back to 1,
    // so endless loops do not drift. The link ties the sequence to the hint's object.
    const engine::Vec3 growth{PULSE_GROWTH, PULSE_GROWTH, PULSE_GROWTH};
    tweens->CreateSequence()
        .Append(engine::TweenScale(transform, growth, PULSE_GROW_TIME).SetRelative().SetDelay(PULSE_DELAY))
        .Append(engine::TweenScale(transform, -growth, PULSE_SHRINK_TIME).SetRelative())
        .SetLoops(-1)
        .LinkTo(hint->GetGameObject());
}

void UiInGame::ShowHoldTutorial(bool show) {
    if (engine::RectTransform* hint = holdTutorial.Get()) hint->GetGameObject().SetActive(show);
}

void UiInGame::KeyGet() {
    // A negative count means it has not been read yet; a missing store entry is first written as
    // 0. Later calls use the count in memory.
    if (TreasureBoxKeys::keyCount < 0) {
        engine::SettingsStore& store = engine::SettingsOf(GetRuntime());
        if (!store.HasKey(TreasureBoxKeys::KEY_COUNT_KEY)) store.SetInt(TreasureBoxKeys::KEY_COUNT_KEY, 0);
        TreasureBoxKeys::keyCount = store.GetInt(TreasureBoxKeys::KEY_COUNT_KEY, 0);
    }
    // With one key counted, the fill is (1 + 1) / 3, about 0.67. The count itself is not raised
    // here.
    engine::Image* gauge = keys.Get();
    if (gauge == nullptr) return;
    // The key just picked up counts ahead of the store, which the result screen updates.
    gauge->SetFillAmount(static_cast<float>(TreasureBoxKeys::keyCount + 1) / KEYS_FOR_TREASURE);
    engine::RectTransform* panel = ParentRect(gauge);
    engine::TweenSystem* tweens = panel != nullptr ? engine::FindTweenSystem(panel->GetTransform()) : nullptr;
    if (tweens == nullptr) return;
    auto getX = [panel] { return panel->AnchoredPosition().x; };
    auto setX = [panel](float x) { panel->SetAnchoredPosition({x, panel->AnchoredPosition().y}); };
    // A key picked up during a slide starts it afresh: without the kills, the earlier way-out
    // tween would pull the panel off while the new one brings it in.
    m_KeyPanelIn.Kill();
    m_KeyPanelOut.Kill();
    m_KeyPanelIn = tweens->To<float>(*panel, getX, setX, 0.0f, KEY_PANEL_IN_TIME);
    // Both tweens are made now, so the delay covers the way in: the panel arrives at 0.5 s, leaves
    // at 4 s and is parked at 5.3 s.
    m_KeyPanelOut =
        tweens->To<float>(*panel, getX, setX, m_KeyPanelParkedX, KEY_PANEL_OUT_TIME).SetDelay(KEY_PANEL_STAY);
}

}  // namespace keldra
