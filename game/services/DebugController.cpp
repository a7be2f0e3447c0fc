/*
 * Runs the two developer components. The group buttons rewrite the settings store, and the capture
 * finger follows the touch. Each frame Update reads the input into targetPosition and
 * targetRotate, then MoveHolder applies them to the holder and its tilt pivot, which are found by
 * climbing from the first living design instead of being stored. The panel's methods change
 * smooth, fingerIndex, the pivot's active state or the background, and the next frames pick the
 * change up. The touch input is shared static state in TouchManager, so what Update binds there
 * OnDestroy takes back.
 */
#include "game/services/DebugController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Random.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/stage/StageColors.h"
#include "game/stage/StageManager.h"
#include "game/stage/TouchManager.h"

namespace keldra {

void DebugController::Start() {
    engine::LogError("this is debug");
}

void DebugController::ResetWithGroup(int uniqueRandom) {
    engine::SettingsStore& store = engine::SettingsOf(GetRuntime());
    // Wipe first: the number written next would otherwise be deleted along with everything else.
    store.DeleteAll();
    // The record reads its group from this number at the next launch.
    store.SetInt(UserDataManager::USER_UNIQUE_RANDOM_KEY, uniqueRandom);
    store.Flush();
}

namespace {
void SetBackgroundColor(engine::Color color) {
    if (SkinManager* skins = SkinManager::GetInstance()) skins->BGcolor(color);
}

void HideHoldHint() {
    if (FingerForAd::s_TutorialOnOff) FingerForAd::s_TutorialOnOff(false);
}

// Prefers the engine's input system and falls back to whatever TouchManager holds; the result can
// be null, and Update treats that as no touches and no keys.
const engine::Input* FrameInput(const engine::Runtime& runtime) {
    const auto* input = runtime.GetSystem<engine::InputSystem>();
    return input != nullptr ? &input->GetInput() : TouchManager::GetInput();
}
}  // namespace

void FingerForAd::Start() {
    StageManager::stageColorVariation = false;
    engine::Ref<FingerForAd> self(this);
    // The colour variation is switched off at once and again when the timer fires, together with
    // the hint and background. The Ref covers the tool being destroyed during the delay.
    GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), START_CLEAN_UP_DELAY,
                                engine::TimeKind::SCALED, [self] {
                                    if (FingerForAd* finger = self.Get()) finger->StartCleanUp();
                                });
}

void FingerForAd::StartCleanUp() {
    HideHoldHint();
    StageManager::stageColorVariation = false;
    // About 0.773, used for all four channels, alpha included.
    const float grey = 197.0f / 255.0f;
    SetBackgroundColor({grey, grey, grey, grey});
}

// Empty entries are skipped, but the first living design decides: if it has no parent the result
// is null, and later designs are not tried.
engine::GameObject* FingerForAd::TiltPivot() const {
    for (const auto& finger : fingers) {
        if (const engine::GameObject* design = finger.Get()) {
            engine::Transform* parent = design->GetTransform().Parent();
            return parent != nullptr ? &parent->GetGameObject() : nullptr;
        }
    }
    return nullptr;
}

engine::GameObject* FingerForAd::Holder() const {
    engine::GameObject* pivot = TiltPivot();
    engine::Transform* parent = pivot != nullptr ? pivot->GetTransform().Parent() : nullptr;
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

void FingerForAd::Update() {
    const engine::Input* input = FrameInput(GetRuntime());
    // Binds only when nobody else has, and must come before the touch queries below so that they
    // have an input in this same frame.
    if (TouchManager::GetInput() == nullptr && input != nullptr) {
        TouchManager::SetInput(input);
        m_BoundTouchInput = input;
    }
    const int touches = input != nullptr ? input->TouchCount() : 0;
    const bool keyD = input != nullptr && input->GetKeyDown("D");
    if (touches > 3 || keyD) {
        if (engine::GameObject* panel = setting.Get()) panel->SetActive(true);
    }
    if (TouchManager::GetTouch() != TouchInfo::None) {
        targetPosition = TouchManager::GetTouchPosition();
        const bool space = input != nullptr && input->GetKey("Space");
        // One finger tilts by 20 degrees; a second finger or Space holds it upright while it still
        // follows. The test is <= 1 because a press can be reported with a touch count of 0.
        targetRotate = touches <= 1 && !space ? PRESSED_TILT : 0;
    } else {
        targetRotate = 0;
    }
    MoveHolder();
}

void FingerForAd::MoveHolder() {
    engine::GameObject* holder = Holder();
    engine::GameObject* pivot = TiltPivot();
    if (holder == nullptr || pivot == nullptr) return;
    // The finger sits on a canvas: the touch's screen pixels become canvas units there.
    engine::Vec2 target{targetPosition.x, targetPosition.y};
    if (const auto* canvas = holder->GetComponentInParent<engine::Canvas>())
        target = canvas->CanvasPointFromScreen(target);
    if (auto* rect = holder->GetComponent<engine::RectTransform>()) {
        const engine::Vec2 now = rect->AnchoredPosition();
        // Smoothing covers half the remaining distance per frame: from 0 towards 100 it goes 50,
        // 75, 87.5. The speed thus follows the frame rate.
        rect->SetAnchoredPosition(smooth ? now + (target - now) * 0.5f : target);
    }
    pivot->GetTransform().SetLocalEulerAngles({0, 0, targetRotate});
}

void FingerForAd::OnDestroy() {
    // Clears the static only if it still holds the input bound here; one that another owner has
    // set since stays in place.
    if (m_BoundTouchInput != nullptr && TouchManager::GetInput() == m_BoundTouchInput)
        TouchManager::SetInput(nullptr);
}

void FingerForAd::CloseSetting() {
    if (engine::GameObject* panel = setting.Get()) panel->SetActive(false);
    HideHoldHint();
}

void FingerForAd::FingerOnOff() {
    // Toggles the pivot, not the designs, so the chosen design is still the active one when the
    // finger comes back.
    if (engine::GameObject* pivot = TiltPivot()) pivot->SetActive(!pivot->ActiveSelf());
}

void FingerForAd::FingerDesign() {
    if (fingers.empty()) return;
    // Wraps round: with three designs, 0, 1, 2, then 0 again. The empty check above keeps the
    // modulo from dividing by zero.
    fingerIndex = (fingerIndex + 1) % static_cast<int>(fingers.size());
    for (const auto& finger : fingers) {
        if (engine::GameObject* design = finger.Get()) design->SetActive(false);
    }
    if (engine::GameObject* shown = fingers[static_cast<size_t>(fingerIndex)].Get()) shown->SetActive(true);
}

void FingerForAd::SmoothOnOff() {
    smooth = !smooth;
}

void FingerForAd::LevelReset() {
    StageManager::stageColorVariation = false;
    engine::Random& random = engine::SharedRandom();
    const float hue = random.Range(0.0f, 1.0f);
    // Hue is free and saturation fixed at 0.7; the brightness is one of two steps, dark or light.
    const float value = random.Range(0, 2) == 0 ? 0.4f : 0.8f;
    SetBackgroundColor(ColorFromHsv(hue, 0.7f, value));
}

void FingerForAd::LevelNext() {
    // Without a living record the stage number is written straight to the settings store instead.
    if (UserDataManager* record = UserDataManager::GetInstance())
        record->SetLevelDebug(1);
    else
        engine::SettingsOf(GetRuntime()).SetInt(UserDataManager::CURRENT_STAGE_KEY, 1);
}

}  // namespace keldra
