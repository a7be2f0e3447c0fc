#pragma once
// The walls both physics benchmarks use: the four sides of the 9 x 16 play area and 26 tilted
// planks in two columns, so a bare Box2D world and ours simulate the very same shapes.
#include <vector>

#include "engine/core/Math.h"

namespace keldra::bench {

struct WallLayout {
    engine::Vec2 centre;
    engine::Vec2 size;
    float degrees;
};

inline std::vector<WallLayout> BoxedStageWalls() {
    std::vector<WallLayout> walls = {{{0, -8}, {9, 0.2f}, 0},
                                     {{0, 8}, {9, 0.2f}, 0},
                                     {{-4.5f, 0}, {0.2f, 16}, 0},
                                     {{4.5f, 0}, {0.2f, 16}, 0}};
    for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < 2; ++column) {
            float x = column == 0 ? -2.0f : 2.0f;
            float y = -7.0f + static_cast<float>(row) * 1.15f;
            walls.push_back({{x + (row % 2 == 0 ? 0.5f : -0.5f), y},
                             {1.2f, 0.1f},
                             (row + column) % 2 == 0 ? 20.0f : -20.0f});
        }
    }
    return walls;
}

}  // namespace keldra::bench
