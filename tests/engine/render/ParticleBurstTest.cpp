/*
 * Checks a particle burst from its launch to the pixels it draws. AddBurst fixes the count and
 * seed, the tests override further fields, and Play then creates the particles from them, so
 * fields are set before Play. Simulate moves time forward by hand, which keeps the lifetime checks
 * exact, while the drawing test adds a camera and reads pixels back.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace keldra::engine {
namespace {

class ParticleBurstTest : public testing::RenderFixture {
protected:
    ParticleBurst& AddBurst(Vec3 position) {
        ParticleBurst& burst = AddRenderer<ParticleBurst>("Burst", position);
        burst.m_Count = 50;
        burst.m_Seed = 7;
        return burst;
    }
};

TEST_F(ParticleBurstTest, TheSameSeedThrowsTheSameBurstAndAnotherSeedDoesNot) {
    ParticleBurst& first = AddBurst({1, 2, 0});
    ParticleBurst& second = AddBurst({1, 2, 0});
    first.Play();
    second.Play();
    ASSERT_EQ(first.AliveCount(), 50u);
    for (size_t i = 0; i < first.Particles().size(); ++i) {
        EXPECT_EQ(first.Particles()[i].velocity, second.Particles()[i].velocity);
        EXPECT_EQ(first.Particles()[i].lifetime, second.Particles()[i].lifetime);
    }
    second.m_Seed = 8;
    // Playing again has to replace the old particles: if they stayed at the front, index 0 would
    // still match the first burst.
    second.Play();
    EXPECT_NE(first.Particles()[0].velocity, second.Particles()[0].velocity);
}

TEST_F(ParticleBurstTest, ParticlesLeaveWithinTheConeAndSpeedRange) {
    ParticleBurst& burst = AddBurst({0, 0, 0});
    burst.m_Count = 400;
    burst.m_Direction = {1, 1, 0};
    burst.m_ConeAngle = 40;
    burst.m_Speed = {2, 3};
    burst.Play();
    const Vec3 axis = Vec3{1, 1, 0}.Normalized();
    float widest = 0;
    for (const auto& particle : burst.Particles()) {
        const float speed = particle.velocity.Length();
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 3 + 1e-4f);
        // The cone angle is the full opening, so 40 allows 20 degrees either side of the axis.
        // Clamp keeps rounding from pushing the dot product past 1, where acos gives NaN.
        const float angle = std::acos(Clamp(Vec3::Dot(particle.velocity / speed, axis), -1, 1)) * RAD_TO_DEG;
        EXPECT_LE(angle, 20 + 1e-3f);
        widest = std::max(widest, angle);
        EXPECT_GE(particle.lifetime, burst.m_Lifetime.x);
        EXPECT_LE(particle.lifetime, burst.m_Lifetime.y);
    }
    EXPECT_GT(widest, 15) << "the cone is used, not just its axis";
}

TEST_F(ParticleBurstTest, GravityPullsParticlesAndTheyGoWhenTheirLifetimeEnds) {
    ParticleBurst& burst = AddBurst({0, 0, 0});
    burst.m_Speed = {0, 0};
    burst.m_Gravity = {0, -10, 0};
    burst.m_Lifetime = {0.5f, 1.0f};
    burst.Play();
    burst.Simulate(0.25f);
    for (const auto& particle : burst.Particles()) {
        // 0.25 s at -10 gives -2.5, and no lifetime is below 0.5, so the whole burst is still
        // there.
        EXPECT_NEAR(particle.velocity.y, -2.5f, 1e-4f);
        EXPECT_LT(particle.position.y, 0);
    }
    // 0.75 s in total, inside the 0.5 to 1 range, so some particles have ended; the 0.3 s that
    // follows passes 1.0 and ends the rest.
    burst.Simulate(0.5f);
    EXPECT_LT(burst.AliveCount(), 50u) << "the short-lived ones are gone";
    burst.Simulate(0.3f);
    EXPECT_FALSE(burst.IsPlaying());
}

TEST_F(ParticleBurstTest, BurstsAreDrawnWhereTheParticlesAreAndCountsAreBounded) {
    AddCamera();
    ParticleBurst& burst = AddBurst({-2, 3, 0});
    burst.m_Speed = {0, 0};
    burst.m_Gravity = {0, 0, 0};
    burst.m_StartColor = burst.m_EndColor = Color{1, 1, 0, 1};
    burst.m_StartSize = burst.m_EndSize = 1;
    burst.m_Look = ParticleLook::QUAD;
    burst.Play();
    Render();
    // At 10 pixels a unit, (-2, 3) is 20 left of the centre and 30 above it; the mirrored pixel
    // stays empty.
    EXPECT_EQ(Pixel(45 - 20, 80 + 30), (Rgba8{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(45 + 20, 80 + 30), testing::BLACK);

    burst.m_Count = 1000000;
    burst.Play();
    EXPECT_EQ(burst.AliveCount(), static_cast<size_t>(ParticleBurst::MAX_PARTICLES));
}

}  // namespace
}  // namespace keldra::engine
