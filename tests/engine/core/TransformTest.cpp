/*
 * Checks that positions, rotations and scales pass correctly between parent and child transforms,
 * and that Euler angles survive a trip through quaternions. The transform tests build small
 * hierarchies in a fresh scene, set local or world values on one side and read the other side
 * back. No frames are run, so a change must be visible as soon as the setter returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace keldra::engine {
namespace {

// Compares each axis by itself, with a tolerance for the float error that trigonometry leaves
// behind.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    // Must stay declared above m_Scene, because members are initialised in declaration order and
    // the reference is taken from this runtime.
    Runtime m_Runtime;
    Scene& m_Scene = m_Runtime.GetScene();
};

TEST_F(TransformTest, ChildFollowsRotatedScaledParent) {
    Transform& parent = m_Scene.CreateObject("Parent").GetTransform();
    parent.SetLocalPosition({1, 2, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = m_Scene.CreateObject("Child", &parent).GetTransform();
    child.SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), then (0, 2,
    // 0), then (1, 4, 0).
    ExpectNear(child.Position(), {1, 4, 0});
    ExpectNear(child.EulerAngles(), {0, 0, 90});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // The world target is the parent's own position, so the local position has to come out as
    // zero.
    child.SetPosition({1, 2, 0});
    ExpectNear(child.LocalPosition(), {0, 0, 0});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -1, 2})), {3, -1, 2});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform& parent = m_Scene.CreateObject("Parent").GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 30});
    parent.SetLocalScale({2, 2, 1});
    Transform& kept = m_Scene.CreateObject("Kept").GetTransform();
    kept.SetLocalPosition({3, 4, 0});
    kept.SetLocalEulerAngles({0, 0, 45});
    // With true the world placement stays and the local values are recomputed: the local angle
    // becomes 45 - 30 = 15 degrees and the local x and y scale 0.5.
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {3, 4, 0});
    ExpectNear(kept.EulerAngles(), {0, 0, 45});
    ExpectNear(kept.LossyScale(), {1, 1, 1});

    Transform& moved = m_Scene.CreateObject("Moved").GetTransform();
    moved.SetLocalPosition({1, 0, 0});
    // With false the local values stay, so the object jumps in the world to wherever the parent
    // maps (1, 0, 0).
    moved.SetParent(&parent, false);
    ExpectNear(moved.LocalPosition(), {1, 0, 0});
    ExpectNear(moved.Position(), parent.TransformPoint({1, 0, 0}));

    kept.SetParent(nullptr, true);
    ExpectNear(kept.Position(), {3, 4, 0});
    EXPECT_EQ(m_Scene.RootObjects().size(), 2u) << "Parent and Kept";
}

TEST_F(TransformTest, ParentingCannotMakeACycle) {
    Transform& a = m_Scene.CreateObject("A").GetTransform();
    Transform& b = m_Scene.CreateObject("B", &a).GetTransform();
    // The refused call leaves both links as they were: A stays a root and B stays its child.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, ChangeCounterSeesMovesThroughParents) {
    Transform& stage = m_Scene.CreateObject("Stage").GetTransform();
    Transform& wall = m_Scene.CreateObject("Wall", &stage).GetTransform();
    uint64_t seen = wall.ChangeCount();
    (void)wall.Position();
    EXPECT_EQ(wall.ChangeCount(), seen) << "reading does not count";
    stage.SetLocalPosition({0, -1, 0});
    EXPECT_GT(wall.ChangeCount(), seen);
    seen = wall.ChangeCount();
    (void)wall.Position();
    // Two moves with no read between them need only leave the counter higher. Callers should
    // compare it with a remembered value and not take the difference as a number of moves.
    stage.SetLocalPosition({0, -2, 0});
    stage.SetLocalPosition({0, -3, 0});
    EXPECT_GT(wall.ChangeCount(), seen);
    ExpectNear(wall.Position(), {0, -3, 0});
}

TEST(QuatTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0},  {0, 0, 90},   {0, 0, 270},  {30, 0, 0},
                          {0, 45, 0}, {10, 20, 30}, {300, 100, 5}};
    for (Vec3 euler : cases) {
        Quat q = Quat::Euler(euler);
        // The rotations are compared by their effect on a vector and not by their angles, since
        // different Euler triples can describe the same rotation.
        Quat back = Quat::Euler(q.EulerAngles());
        Vec3 probe{0.3f, -0.7f, 0.2f};
        ExpectNear(back.Rotate(probe), q.Rotate(probe));
    }
    // Fixes the direction of turning: a positive angle about z takes the x axis to the y axis.
    ExpectNear(Quat::Euler(0, 0, 90).Rotate({1, 0, 0}), {0, 1, 0});
}

}  // namespace
}  // namespace keldra::engine
