/*
 * Tests how a Rigidbody2D behaves in the Box2D world: its mass, impulses, bounces, the kinematic
 * switch, and the exchange of positions with Transform. The fixture's helpers make balls and
 * walls, Step advances the simulation, and recorded contact events are read from m_Log or from an
 * object's recorder. Taking the log also empties it, so tests that compare events clear it between
 * phases. The expected numbers count in steps of 0.02 seconds.
 */
#include <cmath>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace keldra::engine::physics_testing {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class PhysicsBodyTest : public PhysicsFixture {
protected:
    // Without gravity a velocity changes only through impulses, contacts and direct calls, which
    // keeps the expected values simple. The kinematic test turns gravity back on for itself.
    PhysicsBodyTest() { m_Physics.SetGravity({0, 0}); }
};

// Box2D normally derives a body's mass from the density and area of its shapes. Here the mass
// field decides instead, whatever the number, size or kind of colliders, and even with none.
TEST_F(PhysicsBodyTest, MassIsTheFieldWhateverTheShapes) {
    struct Case {
        const char* name;
        float mass;
        std::function<void(GameObject&)> addShapes;
    };
    const Case cases[] = {
        {"small ball", 1, [](GameObject& o) { o.AddComponent<CircleCollider2D>().m_Radius = 0.15f; }},
        {"large box", 1,
         [](GameObject& o) {
             o.AddComponent<BoxCollider2D>().m_Size = {3, 2};
         }},
        {"ball and box with a trigger", 2.5f,
         [](GameObject& o) {
             o.AddComponent<CircleCollider2D>();
             o.AddComponent<BoxCollider2D>().m_Offset = {1, 0};
             o.AddComponent<CircleCollider2D>().m_IsTrigger = true;
         }},
        {"no shape at all", 1, [](GameObject&) {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GameObject& object = GetScene().CreateObject(test.name);
        auto& body = object.AddComponent<Rigidbody2D>();
        // The field is set before any shape exists, so each shape added afterwards must leave the
        // mass alone.
        body.m_Mass = test.mass;
        test.addShapes(object);
        EXPECT_EQ(body.Mass(), test.mass);
        // Shapes added later, fixed rotation and a round trip through kinematic keep it.
        object.AddComponent<CircleCollider2D>().m_Offset = {0, 2};
        body.SetFixedRotation(true);
        // Box2D gives a kinematic body no mass of its own, so the value has to be put back on the
        // return to dynamic.
        body.SetKinematic(true);
        body.SetKinematic(false);
        EXPECT_EQ(body.Mass(), test.mass);
    }
}

// Shows the pattern for bringing a ball back to a wanted speed without turning it: impulse =
// velocity * (wanted - speed) / speed * mass. For (3, 4) to speed 2 the factor is (2 - 5) / 5 =
// -0.6, the impulse is (-1.8, -2.4) and the new velocity is (1.2, 1.6), whose length is 2. The
// formula divides by the current speed, so the ball must be moving.
TEST_F(PhysicsBodyTest, ImpulseOfTheMissingSpeedRestoresItInOneStep) {
    struct Case {
        Vec2 velocity;
        float speed;  // the speed to restore
        float mass;
    };
    const Case cases[] = {
        {{1, 0}, 4, 1},  {{-2, 0.5f}, 7, 1}, {{3, 4}, 2, 1}, {{0.3f, -0.2f}, 0.5f, 1},
        {{0, -6}, 6, 1}, {{2, 2}, 5, 2.5f},  // a heavier ball needs the impulse times its mass
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "velocity (" << test.velocity.x << ", " << test.velocity.y << ") to " << test.speed);
        GameObject& ball = Ball("Ball", {0, 0}, test.velocity);
        Rigidbody2D& body = BodyOf(ball);
        body.SetMass(test.mass);
        Step();  // in flight
        Vec2 velocity = body.Velocity();
        float speed = velocity.Length();
        body.AddImpulse(velocity * ((test.speed - speed) / speed) * test.mass);
        Step();
        EXPECT_NEAR(body.Velocity().Length(), test.speed, 1e-5f * test.speed);
        // The cross product of two unit vectors is the sine of the angle between them, so zero
        // means that the line of travel is unchanged.
        EXPECT_NEAR(Vec2::Cross(body.Velocity().Normalized(), test.velocity.Normalized()), 0, 1e-6f)
            << "same direction";
        GetScene().Destroy(ball);
        Step();
    }
}

// Fires a ball at a wall and expects a mirror reflection: x changes sign, y stays. At 5 m/s and 30
// degrees, (4.33, 2.5) must come back as (-4.33, 2.5).
TEST_F(PhysicsBodyTest, BouncinessOneAndFrictionZeroKeepSpeedThroughABounce) {
    struct Case {
        float speed;
        float angle;  // degrees from head-on
        float ballBounciness;
        float wallBounciness;
    };
    const Case cases[] = {
        {5, 0, 0, 1},  {5, 30, 0, 1},    {8, 60, 0, 1},
        {3, 80, 0, 1}, {0.5f, 20, 0, 1},  // slower than Box2D's own threshold for bouncing
        {5, 45, 1, 0},                    // the bouncier side decides, whichever it is
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.speed << " m/s at " << test.angle << " degrees, bounciness "
                                          << test.ballBounciness << "/" << test.wallBounciness);
        float radians = test.angle * DEG_TO_RAD;
        Vec2 velocity = Vec2{std::cos(radians), std::sin(radians)} * test.speed;
        GameObject& ball = Ball("Ball", {0.5f, 0}, velocity);
        ball.GetComponent<CircleCollider2D>()->SetBounciness(test.ballBounciness);
        // The near face is at x = 1.0. The wall is 40 high so that even the ball at 80 degrees
        // meets it far from its ends.
        GameObject& wall = Wall("Wall", {1.1f, 0}, {0.2f, 40});
        auto& wallShape = *wall.GetComponent<BoxCollider2D>();
        wallShape.SetBounciness(test.wallBounciness);
        wallShape.SetFriction(0);

        // Waits for the end of the contact, when the bounce is complete, and gives up after 200
        // steps so that a ball stuck to the wall fails instead of hanging.
        int steps = 0;
        while (RecorderOf(ball).m_Exits.empty() && ++steps < 200) Step();
        ASSERT_FALSE(RecorderOf(ball).m_Exits.empty()) << "never left the wall";
        Vec2 after = BodyOf(ball).Velocity();
        EXPECT_NEAR(after.Length(), test.speed, 1e-3f * test.speed);
        EXPECT_NEAR(after.x, -velocity.x, 1e-3f * test.speed) << "reflected";
        EXPECT_NEAR(after.y, velocity.y, 1e-3f * test.speed) << "no friction along the wall";
        GetScene().Destroy(ball);
        GetScene().Destroy(wall);
        Step();
        // Drops this case's contact events so that they do not pile up over the loop.
        m_Log.Take();
    }
}

TEST_F(PhysicsBodyTest, KinematicSwitchAtRunTimeStopsAndRestoresGravity) {
    m_Physics.SetGravity({0, -10});
    GameObject& ball = Ball("Ball", {0, 0});
    Rigidbody2D& body = BodyOf(ball);
    Step(5);
    const float falling = body.Velocity().y;
    // Five steps of 0.02 seconds at -10 give -1.
    EXPECT_NEAR(falling, -1.0f, 1e-4f);

    body.SetKinematic(true);
    EXPECT_TRUE(body.IsKinematic());
    Step(5);
    EXPECT_FLOAT_EQ(body.Velocity().y, falling) << "a kinematic body keeps its velocity and feels no gravity";

    body.SetKinematic(false);
    Step(5);
    // Falling resumes from the kept -1, and five more steps add another -1.
    EXPECT_NEAR(body.Velocity().y, -2.0f, 1e-4f);
    EXPECT_EQ(body.Mass(), 1.0f);
}

// Positions travel both ways between Transform and body. The counters tell them apart: a push
// takes a move made by the game into Box2D, a pull writes the result of a step back. If a pulled
// position were mistaken for a game move, it would be pushed again on every step.
TEST_F(PhysicsBodyTest, GameMovesArePushedAndThePhysicsOwnMovesAreNot) {
    GameObject& ball = Ball("Ball", {0, 0}, {1, 0});
    Rigidbody2D& body = BodyOf(ball);
    body.SetAngularVelocity(90);
    // The first step is left out of the counting, since it is the one in which the new ball enters
    // the simulation. It still moves the ball, hence the 11 steps below: 11 * 0.02 = 0.22.
    Step();
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_EQ(m_Physics.LastStepStats().pushedBodies, 0)
            << "written back after the step, not a game move";
        EXPECT_EQ(m_Physics.LastStepStats().pulledBodies, 1);
    }
    Transform& transform = ball.GetTransform();
    EXPECT_FLOAT_EQ(transform.Position().x, body.Position().x);
    EXPECT_NEAR(transform.Position().x, 11 * 0.02f, 1e-5f);
    EXPECT_NEAR(transform.EulerAngles().z, 11 * 0.02f * 90, 1e-3f);

    // The body keeps its velocity and spin when it is placed by hand, so one step later it is at x
    // = 3.02 and 11.8 degrees.
    transform.SetPosition({3, 3, 2});
    transform.SetEulerAngles({0, 0, 10});
    Step();
    EXPECT_EQ(m_Physics.LastStepStats().pushedBodies, 1);
    EXPECT_NEAR(body.Position().x, 3 + 0.02f, 1e-5f) << "moved from where the game put it";
    EXPECT_NEAR(body.RotationDegrees(), 10 + 0.02f * 90, 1e-3f);
    EXPECT_FLOAT_EQ(transform.Position().z, 2) << "depth is the game's own";
}

// Only the parent is moved, and the body must notice through its world position. The quarter turn
// takes the local (1, 0) to (0, 1), and the parent's y of 5 makes it (0, 6).
TEST_F(PhysicsBodyTest, BodyOnAChildOfAMovedParentFollowsIt) {
    GameObject& stage = GetScene().CreateObject("Stage");
    GameObject& ball = GetScene().CreateObject("Ball", &stage.GetTransform());
    ball.GetTransform().SetLocalPosition({1, 0, 0});
    // Kinematic and without velocity, so that the body moves only when its Transform does.
    ball.AddComponent<Rigidbody2D>().m_BodyType = BodyType2D::KINEMATIC;
    ball.AddComponent<CircleCollider2D>();
    Step();
    stage.GetTransform().SetPosition({0, 5, 0});
    stage.GetTransform().SetEulerAngles({0, 0, 90});
    Step();
    EXPECT_NEAR(BodyOf(ball).Position().x, 0, 1e-5f);
    EXPECT_NEAR(BodyOf(ball).Position().y, 6, 1e-5f);
    EXPECT_NEAR(BodyOf(ball).RotationDegrees(), 90, 1e-3f);
}

TEST_F(PhysicsBodyTest, InactiveObjectsLeaveTheSimulationAndComeBack) {
    GameObject& ball = Ball("Ball", {0, 0}, {5, 0});
    // The faces of the wall are at x = 2.0 and 2.2.
    GameObject& wall = Wall("Wall", {2.1f, 0}, {0.2f, 2});

    // An inactive ball keeps still and keeps its velocity for when it returns.
    Step(5);
    ball.SetActive(false);
    const float x = ball.GetTransform().Position().x;
    // At 5 m/s these 20 steps would carry an active ball 2 units, so an unchanged x shows that it
    // is out of the simulation. The overlap query below must not find it either.
    Step(20);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, x);
    EXPECT_EQ(m_Physics.OverlapPoint({x, 0}), nullptr);
    ball.SetActive(true);
    StepUntilLogged();
    // The kept velocity takes the ball on to the wall. Both sides hear of the contact, and the
    // order of the two calls is left open.
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.CollisionEnter(Wall)", "Wall.CollisionEnter(Ball)"));

    // An inactive wall lets it through (the ball hears the contact end; the inactive wall
    // hears nothing); once active again it stops the ball on the way back.
    Step(2);
    // Empties the log so that the next check sees only what switching the wall off causes.
    m_Log.Take();
    BodyOf(ball).SetVelocity({5, 0});
    wall.SetActive(false);
    Step();
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.CollisionExit(Wall)"));
    // Thirty steps at 5 m/s cover 3 units, enough to pass the inactive wall, and no contact may be
    // reported on the way.
    Step(30);
    EXPECT_THAT(m_Log.Take(), IsEmpty());
    EXPECT_GT(ball.GetTransform().Position().x, 2.5f);
    wall.SetActive(true);
    // Sends the ball back from the right, so this time it meets the face at x = 2.2.
    BodyOf(ball).SetVelocity({-5, 0});
    StepUntilLogged();
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.CollisionEnter(Wall)", "Wall.CollisionEnter(Ball)"));
    EXPECT_GT(ball.GetTransform().Position().x, 2.2f) << "stopped on the far side";
}

}  // namespace
}  // namespace keldra::engine::physics_testing
