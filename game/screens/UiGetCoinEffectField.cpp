/*
 * Splits a payment into coins, flies them and reports their value as they land. StartEffect makes
 * the coins and puts them in m_CoinEffectList; UiUpdate then moves each one, and a landing coin
 * calls back into OnFinishCoin, which passes its value on and queues it for removal. The queue is
 * emptied after the moving pass, and waiting finish callbacks run once the list is empty. Without
 * calls to UiUpdate no finish callback runs.
 */
#include "game/screens/UiGetCoinEffectField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace keldra {

using engine::Vec2;

void UiGetCoinEffectField::StartEffect(Vec2 startPosition, Vec2 endPosition, int value,
                                       std::function<void()> onFinish) {
    if (!m_CoinEffectTemplate && value > 0) {
        if (GetRuntime().FirstReportOf("UiGetCoinEffectField:m_CoinEffectTemplate"))
            engine::LogError(
                "UiGetCoinEffectField: no m_CoinEffectTemplate; coins are counted without flying");
    }
    // A value of 25 makes coins of 10, 10 and 5 that wait 0, 0.02 and 0.04 s.
    for (int k = 0; value > 0; ++k, value -= MAX_VALUE_ONE_COIN) {
        int coinValue = std::min(value, MAX_VALUE_ONE_COIN);
        if (!m_CoinEffectTemplate) {
            m_OnCoinVacuumed.Raise(coinValue);
            continue;
        }
        engine::GameObject& object = engine::Instantiate(GetScene(), *m_CoinEffectTemplate, &GetTransform());
        UiGetCoinEffect* coin = object.GetComponent<UiGetCoinEffect>();
        // A template without the coin component still pays: the value is raised at once, so
        // listeners receive the full sum.
        if (coin == nullptr) {
            GetScene().Destroy(object);
            m_OnCoinVacuumed.Raise(coinValue);
            continue;
        }
        coin->CoinInitialize(coinValue, startPosition, endPosition, EFFECT_TIME,
                             static_cast<float>(k) * COIN_INTERVAL);
        coin->m_OnFinishEffect.Add(engine::Ref<engine::Object>(this),
                                   [this](UiGetCoinEffect& arrived) { OnFinishCoin(arrived); });
        m_CoinEffectList.push_back(coin);
    }
    if (onFinish) m_OnceOnFinishEffect.Add(std::move(onFinish));
}

void UiGetCoinEffectField::OnFinishCoin(UiGetCoinEffect& coin) {
    m_FinishCoinEffectList.push_back(coin);
    m_OnCoinVacuumed.Raise(coin.GetCoinValue());
}

void UiGetCoinEffectField::UiActivate() {
    GetGameObject().SetActive(true);
}

void UiGetCoinEffectField::UiDeactivate() {
    GetGameObject().SetActive(false);
}

void UiGetCoinEffectField::UiUpdate() {
    // A snapshot: an arrival handler may start a new flight, whose coins wait for the next frame.
    const std::vector<engine::Ref<UiGetCoinEffect>> flying = m_CoinEffectList;
    for (const auto& coin : flying) {
        if (UiGetCoinEffect* live = coin.Get()) live->CoinUpdate();
    }
    for (const auto& finished : m_FinishCoinEffectList) {
        std::erase(m_CoinEffectList, finished);
        // An arrived coin is not used again.
        if (UiGetCoinEffect* coin = finished.Get()) GetScene().Destroy(coin->GetGameObject());
    }
    m_FinishCoinEffectList.clear();
    // Coins destroyed with their screen or the scene no longer count as in flight.
    std::erase_if(m_CoinEffectList, [](const engine::Ref<UiGetCoinEffect>& coin) { return !coin; });
    // The list holds the coins of every flight, so a second StartEffect before the first has
    // landed delays the first callback too.
    if (!m_OnceOnFinishEffect.IsEmpty() && m_CoinEffectList.empty()) m_OnceOnFinishEffect.Raise();
}

}  // namespace keldra
