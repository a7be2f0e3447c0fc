#pragma once
// A runtime with a TweenSystem and a clock that moves in steps the tests choose.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace keldra::engine::testing {

class TweenFixture : public ::testing::Test {
protected:
    // Frames of a tenth of a second make the sampled times easy to read.
    static constexpr double FRAME = 0.1;

    TweenFixture() : m_Tweens(m_Runtime.AddSystem(std::make_unique<TweenSystem>(m_Runtime))) {}

    GameObject& MakeObject(const char* name = "Thing") { return m_Runtime.GetScene().CreateObject(name); }

    void RunFor(double seconds, double frame = FRAME) {
        int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) m_Runtime.Frame(frame);
    }

    Runtime m_Runtime;
    TweenSystem& m_Tweens;
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace keldra::engine::testing
