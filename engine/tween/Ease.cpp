/*
 * Turns normalised time into tween progress. Evaluate is the entry point: it settles both ends
 * itself and passes the range between them to Interior, which picks the formula for the curve. The
 * helpers rely on that and do not check t; the circular ones would take the root of a negative
 * number beyond 1. Nothing here keeps state, so calls are independent of each other.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace keldra::engine {

namespace {
// How far Back eases pull behind the start (about 10% of the distance).
constexpr float BACK_OVERSHOOT = 1.70158f;
// The in-out curve halves its result, which would halve the pull too. With this larger constant,
// about 2.595, the dip is about 0.2 before halving, so about 10% of the distance remains.
constexpr float BACK_IN_OUT_OVERSHOOT = BACK_OVERSHOOT * 1.525f;
// One full wave passes while 10 * t grows by 3, which is 0.3 of the duration; the in-out wave
// needs 20 * t to grow by 4.5, which is 0.225.
constexpr float ELASTIC_PERIOD = 2.0f * PI / 3.0f;
constexpr float ELASTIC_IN_OUT_PERIOD = 2.0f * PI / 4.5f;

float Power(float t, int exponent) {
    float result = 1;
    for (int i = 0; i < exponent; ++i) result *= t;
    return result;
}

// The polynomial families differ only in their exponent.
float InPower(float t, int exponent) {
    return Power(t, exponent);
}
float OutPower(float t, int exponent) {
    return 1 - Power(1 - t, exponent);
}
float InOutPower(float t, int exponent) {
    // The factor brings this half to 0.5 at the middle: for exponent 3, 4 * 0.125 = 0.5. The other
    // half starts there too, at 1 - 1 / 2.
    if (t < 0.5f) return Power(2, exponent - 1) * Power(t, exponent);
    return 1 - Power(-2 * t + 2, exponent) / 2;
}

float OutBounce(float t) {
    // Four parabolic hops, each lower than the one before.
    constexpr float STRENGTH = 7.5625f;
    constexpr float SPAN = 2.75f;
    // STRENGTH is SPAN squared, so this piece reaches 1 at t = 1 / SPAN. Each later piece shifts t
    // to the hop's lowest point and adds its height: the second starts at -0.5 / SPAN, giving 0.25
    // + 0.75 = 1, so the pieces join without a jump.
    if (t < 1 / SPAN) return STRENGTH * t * t;
    if (t < 2 / SPAN) {
        t -= 1.5f / SPAN;
        return STRENGTH * t * t + 0.75f;
    }
    if (t < 2.5f / SPAN) {
        t -= 2.25f / SPAN;
        return STRENGTH * t * t + 0.9375f;
    }
    t -= 2.625f / SPAN;
    return STRENGTH * t * t + 0.984375f;
}

float InBack(float t) {
    return (BACK_OVERSHOOT + 1) * t * t * t - BACK_OVERSHOOT * t * t;
}
float OutBack(float t) {
    float u = t - 1;
    return 1 + (BACK_OVERSHOOT + 1) * u * u * u + BACK_OVERSHOOT * u * u;
}
float InOutBack(float t) {
    constexpr float C = BACK_IN_OUT_OVERSHOOT;
    if (t < 0.5f) return (2 * t) * (2 * t) * ((C + 1) * 2 * t - C) / 2;
    float u = 2 * t - 2;
    return (u * u * ((C + 1) * u + C) + 2) / 2;
}

float InElastic(float t) {
    return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * ELASTIC_PERIOD);
}
float OutElastic(float t) {
    return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * ELASTIC_PERIOD) + 1;
}
float InOutElastic(float t) {
    // The offset makes wave -1 at t = 0.5, so both halves give 0.5 there and meet.
    float wave = std::sin((20 * t - 11.125f) * ELASTIC_IN_OUT_PERIOD);
    if (t < 0.5f) return -std::exp2(20 * t - 10) * wave / 2;
    return std::exp2(-20 * t + 10) * wave / 2 + 1;
}

float InOutExpo(float t) {
    if (t < 0.5f) return std::exp2(20 * t - 10) / 2;
    return (2 - std::exp2(-20 * t + 10)) / 2;
}

float InCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float OutCirc(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
float InOutCirc(float t) {
    if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
    float u = -2 * t + 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

float Interior(Ease ease, float t) {
    switch (ease) {
        case Ease::LINEAR:
            return t;
        case Ease::IN_SINE:
            return 1 - std::cos(t * PI / 2);
        case Ease::OUT_SINE:
            return std::sin(t * PI / 2);
        case Ease::IN_OUT_SINE:
            return -(std::cos(PI * t) - 1) / 2;
        case Ease::IN_QUAD:
            return InPower(t, 2);
        case Ease::OUT_QUAD:
            return OutPower(t, 2);
        case Ease::IN_OUT_QUAD:
            return InOutPower(t, 2);
        case Ease::IN_CUBIC:
            return InPower(t, 3);
        case Ease::OUT_CUBIC:
            return OutPower(t, 3);
        case Ease::IN_OUT_CUBIC:
            return InOutPower(t, 3);
        case Ease::IN_QUART:
            return InPower(t, 4);
        case Ease::OUT_QUART:
            return OutPower(t, 4);
        case Ease::IN_OUT_QUART:
            return InOutPower(t, 4);
        case Ease::IN_QUINT:
            return InPower(t, 5);
        case Ease::OUT_QUINT:
            return OutPower(t, 5);
        case Ease::IN_OUT_QUINT:
            return InOutPower(t, 5);
        case Ease::IN_EXPO:
            return std::exp2(10 * t - 10);
        case Ease::OUT_EXPO:
            return 1 - std::exp2(-10 * t);
        case Ease::IN_OUT_EXPO:
            return InOutExpo(t);
        case Ease::IN_CIRC:
            return InCirc(t);
        case Ease::OUT_CIRC:
            return OutCirc(t);
        case Ease::IN_OUT_CIRC:
            return InOutCirc(t);
        case Ease::IN_BACK:
            return InBack(t);
        case Ease::OUT_BACK:
            return OutBack(t);
        case Ease::IN_OUT_BACK:
            return InOutBack(t);
        case Ease::IN_ELASTIC:
            return InElastic(t);
        case Ease::OUT_ELASTIC:
            return OutElastic(t);
        case Ease::IN_OUT_ELASTIC:
            return InOutElastic(t);
        case Ease::IN_BOUNCE:
            return 1 - OutBounce(1 - t);
        case Ease::OUT_BOUNCE:
            return OutBounce(t);
        case Ease::IN_OUT_BOUNCE:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no named Ease, such as a cast integer; it then moves
    // linearly.
    return t;
}
}  // namespace

// NaN fails the first comparison and so yields 0 instead of spreading into the tweened value.
float Evaluate(Ease ease, float t) {
    // The exponential and elastic formulas only come close to 0 and 1 at the ends; a tween
    // must land exactly, so the ends are fixed here for every curve.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Interior(ease, t);
}

}  // namespace keldra::engine
