/*
 * Brings up the UI once in Start, then updates it every frame and, at a set interval, launches a
 * coin flight. A landed coin comes back through the field's event to OnCoinVacuumed, which adds it
 * to the running total and bumps the icon. Start must run first, since it creates the UI system
 * and sets the time of the first flight.
 */
#include "game/screens/ScreenBench.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiGetCoinEffectField.h"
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
        // A name that resolves to no class is skipped, and the other screens still come on.
        if (auto type = UiManager::ResolveUiClass(name)) screens.push_back(*type);
    }
    uiSystem->ExecuteTransition(screens, {});
    if (auto* field = uiSystem->GetUiObject<UiGetCoinEffectField>())
        field->m_OnCoinVacuumed.Add(engine::Ref<engine::Object>(this),
                                    [this](int value) { OnCoinVacuumed(value); });
    m_NextFlight = GetTime().RealTime() + m_CoinDelay;
    if (auto* progress = uiSystem->GetUiObject<UiAdProgress>()) {
        if (m_AdProgress == "loading") progress->StartProgress();
        if (m_AdProgress == "message") progress->DispMessage();
    }
}

void ScreenBench::Update() {
    if (m_CoinInterval > 0 && GetTime().RealTime() >= m_NextFlight) {
        // Stepping from the planned time, not from now, keeps the rhythm: with delay 0.3 and
        // interval 2, flights fall due 0.3, 2.3 and 4.3 seconds after Start.
        m_NextFlight += m_CoinInterval;
        FlyCoins();
    }
    if (UiSystem* uiSystem = UiSystem::GetInstance()) uiSystem->UiUpdate();
}

void ScreenBench::FlyCoins() {
    UiSystem* uiSystem = UiSystem::GetInstance();
    UiManager* manager = UiManager::GetInstance();
    auto* field = uiSystem != nullptr ? uiSystem->GetUiObject<UiGetCoinEffectField>() : nullptr;
    if (field == nullptr || manager == nullptr || !m_CoinSource || !m_CoinTarget) return;
    field->StartEffect(manager->ConvertToCanvasPosition(*m_CoinSource),
                       manager->ConvertToCanvasPosition(*m_CoinTarget), m_CoinValue, nullptr);
}

void ScreenBench::OnCoinVacuumed(int value) {
    m_Coins += value;
    if (engine::Text* counter = m_CoinCounter.Get()) counter->SetText(std::to_string(m_Coins));
    // The counter's icon gulps each coin.
    if (engine::RectTransform* target = m_CoinTarget.Get()) {
        engine::Transform& icon = target->GetTransform();
        m_IconPunch.Kill();
        // Coins can land faster than the 0.18 second punch ends, so each punch starts from full
        // size.
        icon.SetLocalScale(engine::Vec3::One());
        m_IconPunch = engine::TweenPunchScale(icon, {0.25f, 0.25f, 0}, 0.18f, 6);
        m_IconPunch.SetUpdate(engine::TimeKind::REAL);
    }
}

}  // namespace keldra
