#pragma once
// Constants shared by several parts of the game.
#include <string_view>

#include "game/core/SkinTypes.h"

namespace keldra {

struct Definition {
    Definition() = delete;

    // Tag of every ball's object; pick-ups, switches, thorns and the tutorial test for it.
    static constexpr std::string_view PLAYER_TAG = "Player";
    // Seconds the slide from one stage to the next takes (the header's level label too).
    static constexpr float STAGE_CHANGE_TIME = 0.6f;
    static constexpr int RESULT_COIN_MULTIPLY_RATE = 10;
    static constexpr int PRESENT_COIN = 300;
    static constexpr float RESULT_ANIMATION_TIME = 0.6f;
    static constexpr float RESULT_MISSION_ANIMATION_TIME = 0.2f;
    static constexpr E_SKIN_TYPE RESULT_GET_SKIN_TYPE = E_SKIN_TYPE::BALL;
    static constexpr E_SKIN_TYPE RANDOM_GET_SKIN_TYPE = E_SKIN_TYPE::THEME;
};

}  // namespace keldra
