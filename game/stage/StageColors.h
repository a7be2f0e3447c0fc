#pragma once
// Colours the stage pieces pick by hue, saturation and value.
#include <cmath>

#include "engine/core/Math.h"

namespace keldra {

// Opaque colour of hue, saturation and value, each 0..1 (a hue of 1 is red again).
inline engine::Color ColorFromHsv(float hue, float saturation, float value) {
    float sector = (hue - std::floor(hue)) * 6.0f;
    int index = static_cast<int>(sector) % 6;
    float fraction = sector - std::floor(sector);
    float p = value * (1 - saturation);
    float q = value * (1 - saturation * fraction);
    float t = value * (1 - saturation * (1 - fraction));
    switch (index) {
        case 0:
            return {value, t, p, 1};
        case 1:
            return {q, value, p, 1};
        case 2:
            return {p, value, t, 1};
        case 3:
            return {p, q, value, 1};
        case 4:
            return {t, p, value, 1};
        default:
            return {value, p, q, 1};
    }
}

}  // namespace keldra
