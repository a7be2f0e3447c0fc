/*
 * Checks who is told when two 2D colliders start or stop touching, and what changes when one side
 * is disabled or destroyed. Each test builds objects with the fixture's helpers, steps the world
 * until a ContactRecorder writes to the shared log, then compares and empties the log with Take.
 * Emptying matters because StepUntilLogged stops as soon as the log holds anything. Mutual events
 * are compared without order, since either side may be told first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace keldra::engine::physics_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class PhysicsContactTest : public PhysicsFixture {
protected:
    // Without gravity a ball flies straight: at speed 5 it covers 5 * 0.02 = 0.1 units a step.
    // Tests that need a fall set gravity again.
    PhysicsContactTest() { m_Physics.SetGravity({0, 0}); }
};

TEST_F(PhysicsContactTest, CollisionEnterAndExitReachBothObjectsWithTheOtherObject) {
    GameObject& ball = Ball("Ball", {0, 0}, {5, 0});
    // Full bounce sends the ball back off the wall, so the contact ends and the second wait has an
    // exit to find.
    ball.GetComponent<CircleCollider2D>()->SetBounciness(1);
    GameObject& wall = Wall("Wall", {1.1f, 0}, {0.2f, 2});

    // The wall's near face is at 1.1 - 0.1 = 1.0, so a ball of radius 0.15 meets it with its
    // centre near 0.85.
    StepUntilLogged();
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.CollisionEnter(Wall)", "Wall.CollisionEnter(Ball)"));

    const Collision2D& forBall = RecorderOf(ball).m_Enters.at(0);
    const Collision2D& forWall = RecorderOf(wall).m_Enters.at(0);
    EXPECT_NEAR(forBall.point.x, 1.0f, 0.02f);  // on the wall's face
    EXPECT_NEAR(forBall.point.y, 0.0f, 1e-4f);
    // Normals point from the receiver towards the other object.
    EXPECT_NEAR(forBall.normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forWall.normal.x, -1.0f, 1e-4f);
    // The other's velocity minus the receiver's, at the moment of impact.
    EXPECT_NEAR(forBall.relativeVelocity.x, -5.0f, 1e-3f);
    // The wall stands still, so the ball is told 0 - 5 = -5 and the wall 5 - 0 = 5.
    EXPECT_NEAR(forWall.relativeVelocity.x, 5.0f, 1e-3f);

    StepUntilLogged();
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.CollisionExit(Wall)", "Wall.CollisionExit(Ball)"));
    EXPECT_LT(BodyOf(ball).Velocity().x, 0);
    Step(20);
    EXPECT_THAT(m_Log.Take(), IsEmpty()) << "one entry and one exit per meeting";
}

TEST_F(PhysicsContactTest, ColliderOnAChildAlsoTellsTheBodyObject) {
    GameObject& ball = GetScene().CreateObject("Ball");
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<ContactRecorder>();
    // The collider sits on a child without a body of its own and so joins the parent's
    // Rigidbody2D. The wall hears a single entry, which names the collider's object rather than
    // the body's.
    GameObject& skin = GetScene().CreateObject("Skin", &ball.GetTransform());
    skin.AddComponent<CircleCollider2D>().m_Radius = 0.15f;
    skin.AddComponent<ContactRecorder>();
    BodyOf(ball).SetVelocity({5, 0});
    Wall("Wall", {1.1f, 0}, {0.2f, 2});

    StepUntilLogged();
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Skin.CollisionEnter(Wall)", "Ball.CollisionEnter(Wall)",
                                                   "Wall.CollisionEnter(Skin)"));
    EXPECT_EQ(skin.GetComponent<CircleCollider2D>()->AttachedBody(), &BodyOf(ball));
}

TEST_F(PhysicsContactTest, TriggerEntryAndExitReachBothObjectsAndPushNothing) {
    GameObject& ball = Ball("Ball", {0, 0}, {5, 0});
    GameObject& zone = Wall("Zone", {1.5f, 0}, {1, 1});
    // The zone spans x from 1 to 2. The ball enters near 0.85 and leaves once its centre passes
    // 2.15, hence the position check below.
    zone.GetComponent<BoxCollider2D>()->m_IsTrigger = true;

    StepUntilLogged();
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.TriggerEnter(Zone)", "Zone.TriggerEnter(Ball)"));
    StepUntilLogged();
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.TriggerExit(Zone)", "Zone.TriggerExit(Ball)"));
    EXPECT_GT(ball.GetTransform().Position().x, 2.0f);
    EXPECT_FLOAT_EQ(BodyOf(ball).Velocity().x, 5.0f);
}

TEST_F(PhysicsContactTest, DisabledColliderStopsContactsAndEnablingBringsThemBack) {
    m_Physics.SetGravity({0, -9.81f});
    GameObject& ball = Ball("Ball", {0, 0.5f});
    GameObject& floor = Wall("Floor", {0, 0}, {4, 0.2f});
    auto& floorShape = *floor.GetComponent<BoxCollider2D>();
    auto& ballShape = *ball.GetComponent<CircleCollider2D>();

    StepUntilLogged();
    EXPECT_THAT(m_Log.Take(),
                UnorderedElementsAre("Ball.CollisionEnter(Floor)", "Floor.CollisionEnter(Ball)"));
    Step(30);
    EXPECT_TRUE(m_Physics.IsTouching(ballShape, floorShape));
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.1f + 0.15f, 0.02f) << "resting on the floor";

    floorShape.SetEnabled(false);
    Step();
    EXPECT_THAT(m_Log.Take(), UnorderedElementsAre("Ball.CollisionExit(Floor)", "Floor.CollisionExit(Ball)"));
    EXPECT_FALSE(floorShape.IsInWorld());
    // Ten steps without a floor drop the ball about 0.2 units, from 0.25 to near 0.04. It still
    // overlaps the floor's span of -0.1 to 0.1, so a single step after enabling gives a new entry.
    Step(9);
    EXPECT_THAT(m_Log.Take(), IsEmpty());
    EXPECT_LT(ball.GetTransform().Position().y, 0.1f) << "falls through where the floor was";

    floorShape.SetEnabled(true);
    Step();
    EXPECT_THAT(m_Log.Take(),
                UnorderedElementsAre("Ball.CollisionEnter(Floor)", "Floor.CollisionEnter(Ball)"));
    EXPECT_TRUE(m_Physics.IsTouching(ballShape, floorShape));
}

// Destroys whatever it meets, so only the first of the two to hear of the contact acts.
class DestroyOnContact : public Component {
public:
    // Must be set before the first contact, as the callback uses it without a null check, and
    // cleared afterwards because it outlives the test's m_Log.
    static inline CallLog* s_Log = nullptr;
    void OnCollisionEnter2D(const Collision2D& collision) override {
        s_Log->Add(GetGameObject().Name() + " destroyed " + collision.other->Name());
        GetScene().Destroy(*collision.other);
    }
};

TEST_F(PhysicsContactTest, ObjectsDestroyedSinceTheContactHearNothing) {
    DestroyOnContact::s_Log = &m_Log;
    GameObject& ball = Ball("Ball", {0, 0}, {5, 0});
    // Ball has already added a ContactRecorder, so the recorder's line comes before this
    // component's in the expected order.
    ball.AddComponent<DestroyOnContact>();
    GameObject& wall = Wall("Wall", {1.1f, 0}, {0.2f, 2});
    wall.AddComponent<DestroyOnContact>();
    Ref<GameObject> ballRef(ball), wallRef(wall);

    Step(15);
    std::vector<std::string> calls = m_Log.Take();
    // Box2D decides which side comes first; whoever it is, the other is gone before its turn,
    // and the contact's end (its other object destroyed) is told to nobody.
    const bool ballFirst = !calls.empty() && calls[0] == "Ball.CollisionEnter(Wall)";
    if (ballFirst) {
        EXPECT_THAT(calls, ElementsAre("Ball.CollisionEnter(Wall)", "Ball destroyed Wall"));
    } else {
        EXPECT_THAT(calls, ElementsAre("Wall.CollisionEnter(Ball)", "Wall destroyed Ball"));
    }
    EXPECT_TRUE(ballFirst ? (ballRef && !wallRef) : (!ballRef && wallRef));
    DestroyOnContact::s_Log = nullptr;
}

TEST_F(PhysicsContactTest, ContactEndedByDestroyingAnObjectIsToldToNobody) {
    m_Physics.SetGravity({0, -9.81f});
    GameObject& ball = Ball("Ball", {0, 0.3f});
    Wall("Floor", {0, 0}, {4, 0.2f});
    StepUntilLogged();
    m_Log.Take();

    GetScene().Destroy(ball);  // ends the contact now; the event waits for the next step
    Step(3);
    EXPECT_THAT(m_Log.Take(), IsEmpty());
    // A ball resting at 0.25 with radius 0.15 would cover this point, so a shape left behind would
    // be found.
    EXPECT_EQ(m_Physics.OverlapPoint({0, 0.3f}), nullptr);
}

}  // namespace
}  // namespace keldra::engine::physics_testing
