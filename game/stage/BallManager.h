#pragma once
// Makes the pool of balls for every stage: the old pool goes, a fresh one of ballMaxNum balls
// is made from the catalogue's ball template under the ball parent, and the selected ball skin
// is put on each.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/stage/Ball.h"

namespace keldra {

class BallManager : public Singleton<BallManager> {
public:
    static constexpr int32_t BALLS_PER_STAGE = 50;

    std::vector<engine::Ref<Ball>> m_Balls;
    int32_t ballMaxNum = 0;

    // Destroys the previous pool and returns the new one (empty without a catalogue or a ball
    // template; a template without a Ball component leaves empty slots).
    const std::vector<engine::Ref<Ball>>& CreateBalls();

private:
    void DestroyBalls();
    void ApplySelectedSkin() const;
};

}  // namespace keldra
