#pragma once
// Small curves used by UI animations across several screens.
#include "engine/core/Math.h"

namespace keldra {

struct EaseUtility {
    enum class TYPE : int { IN_QUADRATIC = 0, OUT_QUADRATIC = 1 };

    // t is clamped to [0, 1]; an unknown type gives 0.
    static float Ease(float t, TYPE easeType) {
        t = engine::Clamp01(t);
        switch (easeType) {
            case TYPE::IN_QUADRATIC:
                return t * t;
            case TYPE::OUT_QUADRATIC:
                return t * (2 - t);
        }
        return 0;
    }
};

struct BezierUtility {
    // Quadratic curve through start and end, pulled towards the control point; rate is not
    // clamped, so callers may overshoot on purpose.
    template <class Point>
    static Point Bezier(Point startPos, Point operatingPos, Point endPos, float rate) {
        float inverse = 1 - rate;
        return startPos * (inverse * inverse) + operatingPos * (2 * inverse * rate) + endPos * (rate * rate);
    }
};

}  // namespace keldra
