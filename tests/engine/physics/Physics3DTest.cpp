/*
 * Tests the 3D side of the physics: rays against box colliders, and the simple motion of
 * Rigidbody3D. The ray tests build boxes with the fixture's Box helper, cast through m_Physics and
 * compare the hit with distances worked out by hand. The motion test steps the scene a fixed
 * number of times and compares the result with a closed formula. Loops that reuse a scene destroy
 * their object and step once before the next case, so that cases do not meet.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace keldra::engine::physics_testing {
namespace {

class Physics3DTest : public PhysicsFixture {
protected:
    // Layer 8 must have its name before Box or Mask looks up "Drawable".
    Physics3DTest() { m_Runtime.Names().SetLayerName(8, "Drawable"); }

    // Creates an unrotated, unscaled box. Size is the full extent, not the half: a depth of 0.2 at
    // z = 10 puts the front face at z = 9.9.
    BoxCollider3D& Box(const char* name, const char* layer, Vec3 position, Vec3 size) {
        GameObject& object = GetScene().CreateObject(name);
        object.SetLayer(m_Runtime.Names().LayerIndex(layer));
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider3D>();
        box.m_Size = size;
        return box;
    }
    uint32_t Mask(std::string_view layer) { return m_Runtime.Names().LayerMask({layer}); }
};

// The boxes stand along z on two layers, so that picking the nearest, filtering by mask and
// looking only forwards can each be told apart. The normal points back towards the ray, hence z =
// -1.
TEST_F(Physics3DTest, RayHitsTheNearestBoxOnTheMaskInFrontOfIt) {
    BoxCollider3D& drawable = Box("Drawable", "Drawable", {0, 0, 10}, {9, 16, 0.2f});
    BoxCollider3D& nearer = Box("Nearer", "Default", {0, 0, 5}, {9, 16, 0.2f});
    BoxCollider3D& behind = Box("Behind", "Drawable", {0, 0, -5}, {9, 16, 0.2f});
    Box("Farther", "Drawable", {0, 0, 20}, {9, 16, 0.2f});

    auto hit = m_Physics.Raycast3D({1, 2, 0}, {0, 0, 1}, Mask("Drawable"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &drawable) << "the nearer box is on another layer, the other one further";
    EXPECT_EQ(hit->object, &drawable.GetGameObject());
    EXPECT_NEAR(hit->distance, 9.9f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 1, 1e-5f);
    EXPECT_NEAR(hit->point.y, 2, 1e-5f);
    EXPECT_NEAR(hit->point.z, 9.9f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-5f);

    // With no mask given, the Default layer takes part and the box at z = 5 wins.
    EXPECT_EQ(m_Physics.Raycast3D({1, 2, 0}, {0, 0, 1})->collider, &nearer);
    EXPECT_EQ(m_Physics.Raycast3D({1, 2, 0}, {0, 0, -1}, Mask("Drawable"))->collider, &behind);
    EXPECT_FALSE(m_Physics.Raycast3D({1, 2, 0}, {0, 0, -1}, Mask("Default"))) << "only behind the origin";
    // The boxes are 9 wide and so reach x = 4.5; a ray at x = 5 passes them.
    EXPECT_FALSE(m_Physics.Raycast3D({5, 2, 0}, {0, 0, 1}, Mask("Drawable"))) << "beside the boxes";
    EXPECT_FALSE(m_Physics.Raycast3D({0, 0, 10}, {0, 0, 1}, Mask("UI")));

    // With the component disabled, the ray goes on to the box at z = 20.
    drawable.SetEnabled(false);
    EXPECT_NE(m_Physics.Raycast3D({1, 2, 0}, {0, 0, 1}, Mask("Drawable"))->collider, &drawable);
}

TEST_F(Physics3DTest, RayMeetsTheBoxAsItIsTurnedAndScaled) {
    // Sine and cosine of 45 degrees, about 0.7071.
    const float diagonal = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 scale;
        Vec3 centre;
        Vec3 origin;
        bool hits;
        float distance;
        Vec3 normal;
    };
    // The box is a cube of side 2 at z = 10, so the plain front face is at 9. In the turned case
    // the face satisfies diagonal * (x - z) = 1 around the box centre, which at x = 0.5 gives z =
    // -0.914 and a distance of 9.086. A z scale of 4 makes the half length 4, so x = 3 hits and x
    // = 5 misses. In the last case the scale of 2 moves the centre to 12 and makes the half depth
    // 2, so the front is at 10.
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {}, {0.5f, 0, 0}, true, 9, {0, 0, -1}},
        // Turned 45 degrees about y, the ray at x = 0.5 meets the face whose normal is local +x.
        {"turned about y",
         {0, 45, 0},
         {1, 1, 1},
         {},
         {0.5f, 0, 0},
         true,
         10 - (1 - 0.5f * diagonal) / diagonal,
         {diagonal, 0, -diagonal}},
        // Turned a quarter about y, the long local z axis lies along world x.
        {"long axis turned to x", {0, 90, 0}, {1, 1, 4}, {}, {3, 0, 0}, true, 9, {0, 0, -1}},
        {"past the end of the long axis", {0, 90, 0}, {1, 1, 4}, {}, {5, 0, 0}, false, 0, {}},
        {"centre offset scales", {0, 0, 0}, {1, 1, 2}, {0, 0, 1}, {0, 0, 0}, true, 10, {0, 0, -1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BoxCollider3D& box = Box("Box", "Drawable", {0, 0, 10}, {2, 2, 2});
        box.m_Center = test.centre;
        box.GetTransform().SetEulerAngles(test.euler);
        box.GetTransform().SetLocalScale(test.scale);
        auto hit = m_Physics.Raycast3D(test.origin, {0, 0, 1});
        // Must stop the test on a mismatch, since the lines below read the hit.
        ASSERT_EQ(hit.has_value(), test.hits);
        if (test.hits) {
            EXPECT_NEAR(hit->distance, test.distance, 1e-4f);
            EXPECT_NEAR(hit->normal.x, test.normal.x, 1e-4f);
            EXPECT_NEAR(hit->normal.y, test.normal.y, 1e-4f);
            EXPECT_NEAR(hit->normal.z, test.normal.z, 1e-4f);
        }
        // The next box goes in the same place, so one left behind could be hit instead.
        GetScene().Destroy(box.GetGameObject());
        Step();
    }
}

TEST_F(Physics3DTest, Rigidbody3DFallsUnderGravityAndSpins) {
    struct Case {
        float gravityScale;
        Vec3 impulse;
        float mass;
    };
    // Full gravity, half gravity, and an impulse on a body of mass 2, where {4, 0, 2} / 2 adds {2,
    // 0, 1} to the starting velocity of {1, 0, 0}.
    const Case cases[] = {{1, {}, 1}, {0.5f, {}, 1}, {1, {4, 0, 2}, 2}};
    constexpr int STEPS = 25;
    constexpr float DT = Time::FIXED_DELTA_TIME;
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << "gravity scale " << test.gravityScale << ", mass " << test.mass);
        GameObject& debris = GetScene().CreateObject("Debris");
        debris.GetTransform().SetPosition({0, 10, 0});
        auto& body = debris.AddComponent<Rigidbody3D>();
        body.m_GravityScale = test.gravityScale;
        body.m_Mass = test.mass;
        body.m_Velocity = {1, 0, 0};
        body.m_AngularVelocity = {0, 0, 90};
        body.AddImpulse(test.impulse);
        Step(STEPS);

        // Semi-implicit Euler: each step gains speed first, then moves by the new speed.
        const float g = -9.81f * test.gravityScale;
        // Gravity acts on y alone and nothing slows the body, so x and z keep this speed
        // throughout.
        const Vec3 start = Vec3{1, 0, 0} + test.impulse / test.mass;
        EXPECT_NEAR(body.m_Velocity.y, g * DT * STEPS, 1e-4f);
        Vec3 position = debris.GetTransform().Position();
        // After step k the speed is g * DT * k, so the distances add up to g * DT * DT * (1 + 2 +
        // ... + STEPS), and that sum is STEPS * (STEPS + 1) / 2 = 325.
        EXPECT_NEAR(position.y, 10 + g * DT * DT * STEPS * (STEPS + 1) / 2, 1e-4f);
        EXPECT_NEAR(position.x, start.x * DT * STEPS, 1e-4f);
        EXPECT_NEAR(position.z, start.z * DT * STEPS, 1e-4f);
        // Angular velocity is in degrees per second.
        EXPECT_NEAR(debris.GetTransform().EulerAngles().z, 90 * DT * STEPS, 1e-2f);
        GetScene().Destroy(debris);
        Step();
    }

    // Kinematic debris stays where code puts it.
    GameObject& held = GetScene().CreateObject("Held");
    auto& body = held.AddComponent<Rigidbody3D>();
    body.m_IsKinematic = true;
    // A velocity is set on purpose: a kinematic Rigidbody3D is moved neither by gravity nor by its
    // own velocity.
    body.m_Velocity = {1, 1, 1};
    Step(5);
    EXPECT_EQ(held.GetTransform().Position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace keldra::engine::physics_testing
