/*
 * Checks that each 2D collider shape is solid where its fields, scale and transform put it. Balls
 * dropped on a shape show where its surface is; point queries show its extent after scaling,
 * mirroring or moving. The later tests follow static colliders, which move with their parent, are
 * brought up to date by a query as well as by a step, and pass to a body added afterwards.
 */
#include <cmath>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace keldra::engine::physics_testing {
namespace {

using ::testing::UnorderedElementsAre;

using PhysicsShapeTest = PhysicsFixture;

// Box2D keeps a skin of this thickness around polygons and edges.
constexpr float SKIN = 0.01f;
// Has to match the default radius of the fixture's Ball, which the resting heights rely on.
constexpr float RADIUS = 0.15f;

TEST_F(PhysicsShapeTest, EveryShapeHoldsUpAFallingBall) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> addShape;
        float gravity;
        float startY;
        float restY;
    };
    // Each surface is at y = 0.1 under the ball, so a flat one holds its centre at 0.1 + 0.01 +
    // 0.15 = 0.26. In the V the ball touches both slopes, and the distance straight up is 0.16
    // divided by the cosine of the slope, a little more than 0.16.
    const Case cases[] = {
        {"box",
         [](GameObject& o) {
             o.AddComponent<BoxCollider2D>().m_Size = {4, 0.2f};
         },
         -9.81f, 1, 0.1f + SKIN + RADIUS},
        {"circle",
         [](GameObject& o) {
             // The top is at -0.9 + 1 = 0.1. A circle has no skin, so the ball rests at 0.25.
             auto& circle = o.AddComponent<CircleCollider2D>();
             circle.m_Radius = 1;
             circle.m_Offset = {0, -0.9f};
         },
         -9.81f, 1, 0.1f + RADIUS},
        {"convex polygon",
         [](GameObject& o) {
             o.AddComponent<PolygonCollider2D>().m_Points = {{-2, -0.5f}, {2, -0.5f}, {1, 0.1f}, {-1, 0.1f}};
         },
         -9.81f, 1, 0.1f + SKIN + RADIUS},
        {"concave polygon of eleven points, clockwise",
         [](GameObject& o) {
             // A cup with a shallow V floor: the ball rests in the V, on two of its pieces.
             o.AddComponent<PolygonCollider2D>().m_Points = {
                 {-2, 1}, {-1.5f, 1}, {-1.5f, 0.2f}, {0, 0.1f},  {1.5f, 0.2f},   {1.5f, 1},
                 {2, 1},  {2, -0.5f}, {0.5f, -0.5f}, {0, -0.8f}, {-0.5f, -0.5f}, {-2, -0.5f}};
         },
         -9.81f, 0.8f, 0.1f + (SKIN + RADIUS) / std::cos(std::atan(0.1f / 1.5f))},
        {"edge chain, meeting under the ball",
         [](GameObject& o) {
             // The middle point is right below the ball, so it lands where two segments join and
             // must neither be pushed aside nor be reported twice.
             o.AddComponent<EdgeCollider2D>().m_Points = {{-2, 0.1f}, {0, 0.1f}, {2, 0.1f}};
         },
         -9.81f, 1, 0.1f + SKIN + RADIUS},
        {"edge chain from below",
         [](GameObject& o) {
             // Gravity points up and the ball starts below, which shows that the chain is solid
             // from that side too.
             o.AddComponent<EdgeCollider2D>().m_Points = {{-2, 0.1f}, {0, 0.1f}, {2, 0.1f}};
         },
         9.81f, -0.8f, 0.1f - SKIN - RADIUS},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_Physics.SetGravity({0, test.gravity});
        GameObject& floor = GetScene().CreateObject("Floor");
        test.addShape(floor);
        floor.AddComponent<ContactRecorder>();
        GameObject& ball = Ball("Ball", {0, test.startY});
        // Two seconds: the fall takes under half a second and the rest lets the ball settle. A
        // second entry in that time would fail the log check.
        Step(100);
        EXPECT_THAT(m_Log.Take(),
                    UnorderedElementsAre("Ball.CollisionEnter(Floor)", "Floor.CollisionEnter(Ball)"))
            << "one entry even for a shape made of several pieces";
        EXPECT_NEAR(ball.GetTransform().Position().y, test.restY, 0.01f);
        EXPECT_NEAR(ball.GetTransform().Position().x, 0, 0.05f) << "stays where it fell";
        GetScene().Destroy(ball);
        GetScene().Destroy(floor);
        Step();
    }
}

TEST_F(PhysicsShapeTest, CollidersFollowTheWorldScale) {
    struct Case {
        const char* name;
        Vec3 parentScale;
        Vec3 ownScale;
        std::function<void(GameObject&)> addShape;
        std::vector<Vec2> inside;
        std::vector<Vec2> outside;
    };
    // The circle's world scale is 2 * 1 by 1 * 3, and the larger, 3, makes its radius 0.5 * 3 =
    // 1.5 in every direction. The points lie just inside and just outside each edge.
    const Case cases[] = {
        {"circle takes the larger axis",
         {2, 1, 1},
         {1, 3, 1},
         [](GameObject& o) { o.AddComponent<CircleCollider2D>().m_Radius = 0.5f; },
         {{0, 1.45f}, {1.45f, 0}},
         {{0, 1.55f}, {1.55f, 0}}},
        {"box offset scales too",
         {2, 1, 1},
         {1, 1, 1},
         [](GameObject& o) {
             // The size keeps its default. Scaled by 2 along x, the box is centred on x = 1 and
             // covers 0 to 2, with y from -0.5 to 0.5.
             auto& box = o.AddComponent<BoxCollider2D>();
             box.m_Offset = {0.5f, 0};
         },
         {{0.05f, 0}, {1.95f, 0.45f}},
         {{-0.05f, 0}, {2.05f, 0}, {1, 0.55f}}},
        {"mirrored box",
         {1, 1, 1},
         {-1, 1, 1},
         [](GameObject& o) {
             // The negative scale moves the centre to x = -0.5, so the box covers -1 to 0 and its
             // unmirrored place is empty.
             o.AddComponent<BoxCollider2D>().m_Offset = {0.5f, 0};
         },
         {{-0.95f, 0}},
         {{0.5f, 0}}},
        {"polygon",
         {1, 1, 1},
         {2, 0.5f, 1},
         [](GameObject& o) {
             // Scaling puts the corners at (2, 0) and (0, 0.5).
             o.AddComponent<PolygonCollider2D>().m_Points = {{0, 0}, {1, 0}, {0, 1}};
         },
         {{1.9f, 0.02f}, {0.05f, 0.45f}},
         {{0.05f, 0.55f}, {2.1f, 0.02f}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GameObject& parent = GetScene().CreateObject("Parent");
        parent.GetTransform().SetLocalScale(test.parentScale);
        GameObject& object = GetScene().CreateObject("Shape", &parent.GetTransform());
        object.GetTransform().SetLocalScale(test.ownScale);
        test.addShape(object);
        for (Vec2 point : test.inside)
            EXPECT_NE(m_Physics.OverlapPoint(point), nullptr) << point.x << ", " << point.y;
        for (Vec2 point : test.outside)
            EXPECT_EQ(m_Physics.OverlapPoint(point), nullptr) << point.x << ", " << point.y;

        // Scaling at run time rebuilds the shape; halving the parent halves everything.
        parent.GetTransform().SetLocalScale(test.parentScale * 0.5f);
        // No step comes between the new scale and these queries, so the query itself has to bring
        // the shape up to date.
        for (Vec2 point : test.inside) EXPECT_NE(m_Physics.OverlapPoint(point * 0.5f), nullptr);
        for (Vec2 point : test.outside) EXPECT_EQ(m_Physics.OverlapPoint(point * 0.5f), nullptr);
        // The shape goes with its parent, leaving the origin empty for the next case.
        GetScene().Destroy(parent);
        Step();
    }
}

TEST_F(PhysicsShapeTest, StaticColliderMovedByItsParentIsHitWhereItNowIs) {
    m_Physics.SetGravity({0, 0});
    GameObject& stage = GetScene().CreateObject("Stage");
    GameObject& wall = Wall("Wall", {1, 0}, {0.2f, 2}, &stage.GetTransform());
    Step();

    // The stage slides up and turns a quarter: the wall now stands across the y axis at y = 6.
    stage.GetTransform().SetPosition({0, 5, 0});
    stage.GetTransform().SetEulerAngles({0, 0, 90});
    // Again without a step. The wall's offset (1, 0) turns into (0, 1), and 5 more puts it at (0,
    // 6), now 2 wide and 0.2 high. The point at x = 0.9 is hit only if the turn was applied as
    // well as the move.
    EXPECT_EQ(m_Physics.OverlapPoint({1, 0}), nullptr);
    EXPECT_EQ(m_Physics.OverlapPoint({0, 6}), wall.GetComponent<BoxCollider2D>());
    EXPECT_EQ(m_Physics.OverlapPoint({0.9f, 6}), wall.GetComponent<BoxCollider2D>());

    GameObject& ball = Ball("Ball", {0, 3}, {0, 5});
    StepUntilLogged();
    EXPECT_EQ(m_Physics.LastStepStats().movedStaticColliders, 0) << "moved once, by the query";
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.CollisionEnter(Wall)", "Wall.CollisionEnter(Ball)"));
    EXPECT_NEAR(ball.GetTransform().Position().y, 6 - 0.1f - 0.15f, 0.03f);

    // Sliding every frame carries the wall along each step, without rebuilding it.
    for (int i = 1; i <= 5; ++i) {
        stage.GetTransform().Translate({0.1f, 0, 0});
        Step();
        // The ball has a body and is not counted, so the one moved collider is the wall.
        EXPECT_EQ(m_Physics.LastStepStats().movedStaticColliders, 1);
        EXPECT_EQ(m_Physics.LastStepStats().rebuiltColliders, 0);
    }
    // Five slides of 0.1 take the wall's right end from 1.0 to 1.5; the point at 1.35 was outside
    // before.
    EXPECT_NE(m_Physics.OverlapPoint({0.5f + 0.85f, 6}), nullptr);
}

TEST_F(PhysicsShapeTest, BodyAddedLaterTakesOverTheStaticColliders) {
    m_Physics.SetGravity({0, -10});
    GameObject& crate = GetScene().CreateObject("Crate");
    auto& box = crate.AddComponent<BoxCollider2D>();
    EXPECT_TRUE(box.IsInWorld());
    EXPECT_EQ(box.AttachedBody(), nullptr);
    Step(10);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 0) << "static without a body";

    auto& body = crate.AddComponent<Rigidbody2D>();
    // In 0.2 s at gravity 10 the crate falls about 0.2 units, clearly past the limit of -0.1.
    Step(10);
    EXPECT_EQ(box.AttachedBody(), &body);
    EXPECT_LT(crate.GetTransform().Position().y, -0.1f);

    // Destroys the component, not the crate. The following step hands the collider back to the
    // world as a static one.
    GetScene().Destroy(body);
    Step();
    EXPECT_EQ(box.AttachedBody(), nullptr);
    EXPECT_TRUE(box.IsInWorld()) << "stands alone again";
    // Taken after that step, so any later change would mean that the crate still moves.
    const float y = crate.GetTransform().Position().y;
    Step(10);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, y);
}

}  // namespace
}  // namespace keldra::engine::physics_testing
