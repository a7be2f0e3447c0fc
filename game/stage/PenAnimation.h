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
    // Degrees turned in one frame, not the size of the swing: the turns add up over a half
    // period to about 2 x frames a second x range / speed degrees of tilt, and each frame's turn
    // about the origin moves the pen off the finger by its distance from the origin times the
    // turn before the drawing manager puts it back.
    float range = 0;

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace keldra
