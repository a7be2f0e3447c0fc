#pragma once
// The pen cursor shown under the finger while a stroke is drawn. It wiggles on real time, so
// it keeps moving while the game itself runs at a crawl.
#include "engine/core/Component.h"

namespace keldra {

class PenAnimation : public engine::Component {
public:
    // The pen's resting tilt when it appears, degrees about z.
    static constexpr float REST_ANGLE = 6.11f;

    float speed = 1;
    float range = 0;  // degrees

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace keldra
