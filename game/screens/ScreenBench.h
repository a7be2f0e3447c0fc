#pragma once
// The screen bench (content/scenes/ScreenBench.json, `keldra --scene ScreenBench`): a scene for
// looking at screens without the game around them. It stands in for the game's entry object:
// starts the UI system and the manager's screens, switches on the screens it lists and drives
// the per-frame update. It can also fly coins now and then from one rect to another, counting
// them up on a label as they land, to show the coin flight at work.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace keldra {

class ScreenBench : public engine::Component {
public:
    // Class names of the screens to switch on at the start, in order.
    std::vector<std::string> m_ActivateScreens;

    // Coin flights: `m_CoinValue` coins from m_CoinSource to m_CoinTarget every m_CoinInterval
    // seconds of real time (0: none), the first after m_CoinDelay.
    engine::Ref<engine::RectTransform> m_CoinSource;
    engine::Ref<engine::RectTransform> m_CoinTarget;
    engine::Ref<engine::Text> m_CoinCounter;
    int m_CoinValue = 35;
    float m_CoinInterval = 0;
    float m_CoinDelay = 0.3f;
    // The advert overlay's state to show: "" (hidden), "loading" or "message".
    std::string m_AdProgress;

    void Start() override;
    void Update() override;

private:
    void FlyCoins();
    void OnCoinVacuumed(int value);

    engine::TweenHandle m_IconPunch;
    double m_NextFlight = 0;
    int m_Coins = 0;
};

}  // namespace keldra
