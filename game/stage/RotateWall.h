#pragma once
// A wall piece that swings between -kakudo and +kakudo degrees, or turns without end when
// kakudo is 360 or more.
#include "engine/core/Component.h"

namespace keldra {

class RotateWall : public engine::Component {
public:
    // From this amplitude on the piece turns continuously instead of swinging.
    static constexpr float FULL_TURN = 360;
    // Degrees per second of the continuous turn.
    static constexpr float TURN_SPEED = 10;

    float kakudo = 360;

    void Update() override;
};

}  // namespace keldra
