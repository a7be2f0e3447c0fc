#pragma once
// The layer the flying coins live in, over every other screen. A screen that pays coins calls
//   field->StartEffect(from, to, amount, [this] { ...all coins have arrived... });
// with canvas positions (UiManager::ConvertToCanvasPosition), and counts its display up by each
// arriving coin's value through m_OnCoinVacuumed. Coins stand for up to 10 each and leave 0.02 s
// apart, on real time.
//
// Content: the screen's root covers the whole canvas; m_CoinEffectTemplate is the coin (a
// UiGetCoinEffect whose rect is anchored at the field's bottom-left corner, so its anchored
// position is a canvas position).
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/screens/UiGetCoinEffect.h"
#include "game/screens/UiObject.h"

namespace keldra {

class UiGetCoinEffectField : public UiObject {
public:
    static constexpr float EFFECT_TIME = 1.0f;
    static constexpr int MAX_VALUE_ONE_COIN = 10;
    // Seconds between the starts of two coins of one burst.
    static constexpr float COIN_INTERVAL = 0.02f;

    engine::TemplatePtr m_CoinEffectTemplate;

    // Raised with each arriving coin's value.
    engine::Event<int> m_OnCoinVacuumed;

    // Launches coins worth `value` from `startPosition` to `endPosition`; `onFinish` (may be
    // empty) runs once no coin of any flight is left in the air. A value of 0 or less launches
    // nothing and `onFinish` runs on the next update.
    void StartEffect(engine::Vec2 startPosition, engine::Vec2 endPosition, int value,
                     std::function<void()> onFinish);

    void UiActivate() override;
    void UiDeactivate() override;
    void UiUpdate() override;

    size_t CoinsInFlight() const { return m_CoinEffectList.size(); }
    const std::vector<engine::Ref<UiGetCoinEffect>>& Coins() const { return m_CoinEffectList; }

private:
    void OnFinishCoin(UiGetCoinEffect& coin);

    std::vector<engine::Ref<UiGetCoinEffect>> m_CoinEffectList;
    std::vector<engine::Ref<UiGetCoinEffect>> m_FinishCoinEffectList;
    engine::OnceEvent<> m_OnceOnFinishEffect;
};

}  // namespace keldra
