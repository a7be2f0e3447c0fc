#pragma once
// The result bench (content/scenes/ResultBench.json, `keldra --scene ResultBench`): the result
// screen over and over without playing, for looking at its clips, gauges and coin flights. It
// attaches the player's managers to its object on a record at m_Level, shows the result of that
// level as the state machine does (reward prepared, balance handed over, level advanced), and
// when the screen has finished books the result and shows the next level's after a pause.
// It writes the level, coins and gauge into the stored settings: give it a data folder of its own
// (--data-dir). m_AutoPress presses the bottom buttons itself (continue, or no-thanks on multiplier levels).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Template.h"
#include "game/player/MissionSetup.h"
#include "game/player/SkinListSetup.h"

namespace keldra {

class ResultBench : public engine::Component {
public:
    engine::AssetPtr<SkinListSetup> m_SkinListSetup;
    engine::AssetPtr<MissionSetup> m_MissionSetup;
    int32_t m_Level = 1;
    int32_t m_PresentProgress = 0;
    int32_t m_Coins = 120;
    bool m_AutoPress = true;
    float m_PauseSeconds = 1.0f;

    void Start() override;
    void Update() override;

private:
    void ShowResult();
    void OnFinishResult();
    void PressBottomButton();

    engine::TimerHandle m_Timer;
};

}  // namespace keldra
