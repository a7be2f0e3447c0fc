/*
 * Checks AnimationCurve::Evaluate against fixed values for LINEAR, CONSTANT and CUBIC, on keys,
 * between them and beyond the ends, and then where two keys share one time.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"

namespace keldra::engine {
namespace {

// Gives failure messages a readable name, since the rows share one loop.
const char* NameOf(CurveInterpolation interpolation) {
    for (const auto& [name, value] : EnumNames<CurveInterpolation>::VALUES) {
        if (value == interpolation) return name;
    }
    return "?";
}

TEST(AnimationCurveTest, EachInterpolationBetweenAndBeyondItsKeys) {
    // Keys at 0 -> 0, 1 -> 10 (leaving with slope 20), 2 -> 4; the middle key arrives flat.
    const std::vector<Keyframe> keys = {{0, 0, 0, 0}, {1, 10, 0, 20}, {2, 4, 0, 0}};
    struct Row {
        CurveInterpolation interpolation;
        float time;
        float expected;
    };
    // At 1.5, LINEAR gives the average of 10 and 4, which is 7. CUBIC adds the slope term, one
    // eighth of the leaving slope 20 minus the arriving slope 0, so 7 + 2.5 = 9.5.
    const Row rows[] = {
        {CurveInterpolation::LINEAR, -1.0f, 0},   {CurveInterpolation::LINEAR, 0.25f, 2.5f},
        {CurveInterpolation::LINEAR, 1.0f, 10},   {CurveInterpolation::LINEAR, 1.5f, 7},
        {CurveInterpolation::LINEAR, 3.0f, 4},    {CurveInterpolation::CONSTANT, 0.99f, 0},
        {CurveInterpolation::CONSTANT, 1.0f, 10}, {CurveInterpolation::CONSTANT, 1.99f, 10},
        {CurveInterpolation::CONSTANT, 2.0f, 4},  {CurveInterpolation::CUBIC, 0.5f, 5},
        {CurveInterpolation::CUBIC, 1.5f, 9.5f},  {CurveInterpolation::CUBIC, 2.0f, 4},
        {CurveInterpolation::CUBIC, 0.0f, 0},     {CurveInterpolation::CUBIC, 5.0f, 4},
    };
    for (const Row& row : rows) {
        AnimationCurve curve{keys, row.interpolation};
        EXPECT_NEAR(curve.Evaluate(row.time), row.expected, 1e-5f)
            << NameOf(row.interpolation) << " at " << row.time;
    }
}

// At exactly 1 the later of the two keys wins, giving 5, while just before it the curve still runs
// between the zeros.
TEST(AnimationCurveTest, KeysAtTheSameTimeMakeAJump) {
    AnimationCurve curve{{{0, 0}, {1, 0}, {1, 5}, {2, 5}}, CurveInterpolation::LINEAR};
    EXPECT_NEAR(curve.Evaluate(0.999f), 0, 1e-5f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5);
    EXPECT_EQ(curve.Evaluate(1.5f), 5);
}

}  // namespace
}  // namespace keldra::engine
