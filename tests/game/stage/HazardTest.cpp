/*
 * Tests the stage hazards by stepping a small scene: thorns that catch balls, a moving thorn,
 * rotating walls, rolling spiked balls and a switch that counts ball contacts. Catching tests
 * either call the thorn's trigger handler directly, when the exact offset matters, or shoot a ball
 * and step until it is disabled, when physics has to make the contact. A catch shows in two
 * places, the frozen ball that IsCaught checks and its new transform parent. The swing and spin
 * tests compare transforms with a formula in game time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/stage/CollisionSwitch.h"
#include "game/stage/RotateWall.h"
#include "game/stage/StageObjectFixture.h"
#include "game/stage/Thorn.h"
#include "game/stage/ThronBall.h"

namespace keldra {
namespace {

using engine::Vec2;
using engine::Vec3;

// Signed z angle in degrees, -180..180.
float ZAngle(const engine::Transform& transform) {
    float z = transform.EulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// Degrees a rotation turns by, about whatever axis.
float TurnDegrees(engine::Quat rotation) {
    // The w of a unit quaternion is the cosine of half the angle: 0.7071 gives 2 x 45 = 90
    // degrees. The absolute value is needed because q and -q are the same rotation, and the cap
    // because rounding can push w just above 1, where acos returns NaN. Results lie in 0 to 180,
    // so a longer roll would read as its shorter way round.
    return 2 * std::acos(std::min(1.0f, std::abs(rotation.w))) * engine::RAD_TO_DEG;
}

class HazardTest : public testing::StageObjectFixture {
protected:
    Thorn& MakeThorn(Vec2 position, bool round, float degrees = 0) {
        engine::GameObject& object = Scene().CreateObject("Thorn");
        object.GetTransform().SetPosition(Vec3(position, 0));
        object.GetTransform().SetEulerAngles({0, 0, degrees});
        auto& trigger = object.AddComponent<engine::CircleCollider2D>();
        trigger.m_IsTrigger = true;
        trigger.m_Radius = 0.3f;
        Thorn& thorn = object.AddComponent<Thorn>();
        thorn.m_IsRound = round;
        return thorn;
    }

    // A catch has to stop a ball in four ways at once: script off, collider off, body kinematic
    // and velocity zero. Checking fewer would let a ball pass that still drifts or still collides.
    static bool IsCaught(Ball& ball) {
        return !ball.IsEnabled() && !ball.collider->IsEnabled() && ball.GetRigidBody()->IsKinematic() &&
               VelocityOf(ball) == Vec2{};
    }

    // A spiked ball of radius 0.5 resting at `position`, its skin a child "Skin".
    ThronBall& MakeSpikedBall(Vec2 position) {
        engine::GameObject& object = Scene().CreateObject("SpikedBall");
        object.GetTransform().SetPosition(Vec3(position, 0));
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        // Without gravity the body does not fall, so its speed can be compared with m_MoveSpeed
        // directly.
        body.m_GravityScale = 0;
        auto& trigger = object.AddComponent<engine::CircleCollider2D>();
        trigger.m_IsTrigger = true;
        engine::GameObject& skin = Scene().CreateObject("Skin", &object.GetTransform());
        ThronBall& spiked = object.AddComponent<ThronBall>();
        spiked.m_RigidBody = body;
        spiked.m_SkinRoot = skin;
        return spiked;
    }
};

TEST_F(HazardTest, AFlatThornCatchesOnlyFromTheSideAwayFromItsXAxis) {
    struct Row {
        float thornDegrees;
        Vec2 ballOffset;
        bool caught;
    };
    // The side is judged in the thorn's own frame: a ball is caught when its offset along the
    // thorn's x axis is zero or less. At 90 degrees that axis points up, so (0, 0.5) lies at +0.5
    // and stays free, while (0.5, 0) lies on the dividing plane and is caught.
    const Row rows[] = {
        {0, {0.5f, 0}, false},     {0, {-0.5f, 0}, true},  {0, {0, 0.5f}, true},  // on the dividing plane
        {0, {0.4f, -0.3f}, false}, {180, {0.5f, 0}, true}, {90, {0, 0.5f}, false}, {90, {0.5f, 0}, true},
    };
    for (const Row& row : rows) {
        Thorn& thorn = MakeThorn({1, 1}, false, row.thornDegrees);
        Ball& ball = ShootBall(Vec2{1, 1} + row.ballOffset);
        // Called by hand with no step in between, so the ball is still exactly at the offset of
        // its row.
        thorn.OnTriggerEnter2D(ball.GetGameObject());
        EXPECT_EQ(IsCaught(ball), row.caught)
            << row.thornDegrees << " degrees, ball at " << row.ballOffset.x << ", " << row.ballOffset.y;
        EXPECT_EQ(ball.GetTransform().Parent() == &thorn.GetTransform(), row.caught);
        Scene().Destroy(thorn.GetGameObject());
        Scene().Destroy(ball.GetGameObject());
    }
}

TEST_F(HazardTest, ARoundThornCatchesFromEverySideAndTakesARandomTurn) {
    Thorn& flat = MakeThorn({-3, 0}, false);
    Thorn& round = MakeThorn({0, 0}, true);
    // The random turn shows on the round thorn after one step. The flat one must keep its
    // rotation, since its catching side depends on it.
    Step();
    EXPECT_EQ(flat.GetTransform().Rotation(), engine::Quat::Identity());
    EXPECT_NE(round.GetTransform().Rotation(), engine::Quat::Identity());
    for (Vec2 offset : {Vec2{0.5f, 0}, Vec2{-0.5f, 0}, Vec2{0, 0.5f}, Vec2{0, -0.5f}}) {
        Ball& ball = ShootBall(offset);
        round.OnTriggerEnter2D(ball.GetGameObject());
        EXPECT_TRUE(IsCaught(ball)) << offset.x << ", " << offset.y;
        Scene().Destroy(ball.GetGameObject());
    }
}

TEST_F(HazardTest, ABallFlyingIntoAThornStaysWhereItWasCaught) {
    Thorn& thorn = MakeThorn({0, 3}, true);
    Ball& ball = ShootBall({0, 0}, 0, 0.3f);
    // StepUntil gives -1 when the condition has not come true in time, so a ball that misses fails
    // here and not in the checks below.
    ASSERT_NE(StepUntil([&] { return !ball.IsEnabled(); }, 60), -1);
    EXPECT_TRUE(IsCaught(ball));
    EXPECT_EQ(ball.GetTransform().Parent(), &thorn.GetTransform());
    EXPECT_FALSE(ball.IsDead()) << "a caught ball is not lost";
    EXPECT_TRUE(ball.GetGameObject().ActiveSelf());
    Vec3 caughtAt = ball.GetTransform().Position();
    EXPECT_LT((caughtAt - thorn.GetTransform().Position()).Length(), 0.3f + 0.15f + 0.4f);
    Step(50);
    EXPECT_EQ(ball.GetTransform().Position(), caughtAt);
}

TEST_F(HazardTest, OnlyBallsAreCaught) {
    Thorn& thorn = MakeThorn({0, 0}, true);
    Ball& untagged = ShootBall({0, 0.5f});
    // Two conditions are tested apart: first a ball without the player tag, then a player-tagged
    // object without a Ball component. Neither alone is enough for a catch.
    untagged.GetGameObject().SetTag("Untagged");
    thorn.OnTriggerEnter2D(untagged.GetGameObject());
    EXPECT_TRUE(untagged.IsEnabled());
    engine::GameObject& stone = Scene().CreateObject("Stone");
    stone.SetTag("Player");
    thorn.OnTriggerEnter2D(stone);
    EXPECT_EQ(stone.GetTransform().Parent(), nullptr) << "a player-tagged object without a ball stays free";
}

TEST_F(HazardTest, AMovingThornSwingsBetweenItsEndsAndCarriesItsCatch) {
    engine::GameObject& left = Scene().CreateObject("Left");
    left.GetTransform().SetPosition({-2, 1, 0});
    engine::GameObject& right = Scene().CreateObject("Right");
    right.GetTransform().SetPosition({2, 1, 0});
    Thorn& thorn = MakeThorn({0, 0}, false);
    auto& mover = Scene().CreateObject("Mover").AddComponent<ThornMove>();
    mover.posi = {left, right};
    mover.thorn = thorn.GetGameObject();
    engine::Transform& moved = thorn.GetTransform();

    Step();
    // The tolerance allows for the step already taken: at t = 0.02 the swing is at -2 sin(0.02) =
    // -0.04.
    EXPECT_NEAR(moved.Position().x, 0, 0.05f) << "it starts at the midpoint";
    EXPECT_FLOAT_EQ(moved.Position().y, 1);
    Ball& ball = ShootBall({-0.5f, 1.3f});
    thorn.OnTriggerEnter2D(ball.GetGameObject());
    ASSERT_TRUE(IsCaught(ball));
    // Kept in the thorn's own space, because the thorn both travels and spins; a world offset
    // would change even for a ball held firmly.
    Vec3 heldAt = moved.InverseTransformPoint(ball.GetTransform().Position());

    // a = 0.5 + 0.5 sin(t): the first end at t = pi / 2, the second at 3 pi / 2.
    struct Row {
        double time;
        float x;
    };
    // Half a frame of slack makes the loop stop at the step nearest to the wanted time: for pi / 2
    // = 1.5708 it goes on at 1.56 and stops at 1.58. The clock is not reset between rows, so their
    // times must rise.
    for (const Row row : {Row{engine::PI / 2, -2}, Row{engine::PI, 0}, Row{3 * engine::PI / 2, 2}}) {
        while (m_Runtime->GetTime().GameTime() + FRAME / 2 < row.time) Step();
        EXPECT_NEAR(moved.Position().x, row.x, 0.01f) << "at " << row.time << " s";
        Vec3 held = moved.InverseTransformPoint(ball.GetTransform().Position());
        EXPECT_NEAR((held - heldAt).Length(), 0, 1e-4f) << "the ball rides on the thorn";
    }
    double time = m_Runtime->GetTime().GameTime();
    // Adding 180 before the wrap and taking it off after gives the range of ZAngle: at 4.72 s the
    // expected angle is 94.4 degrees.
    EXPECT_NEAR(ZAngle(moved), std::fmod(20 * time + 180, 360) - 180, 0.01f)
        << "spinning 20 degrees a second";
}

TEST_F(HazardTest, ASpikedBallStartsAlongItsDirectionAtItsSpeed) {
    UseCamera();
    struct Row {
        Vec2 move;
        float speed;
        Vec2 velocity;
    };
    // The length of `move` does not count, just its direction: (0, -4) at speed 3 gives (0, -3).
    for (const Row row : {Row{{1, 0}, 2, {2, 0}}, Row{{0, -4}, 3, {0, -3}}}) {
        ThronBall& spiked = MakeSpikedBall({0, 0});
        spiked.move = row.move;
        spiked.m_MoveSpeed = row.speed;
        Step();
        EXPECT_NEAR(spiked.m_RigidBody->Velocity().x, row.velocity.x, 1e-5f);
        EXPECT_NEAR(spiked.m_RigidBody->Velocity().y, row.velocity.y, 1e-5f);
        Scene().Destroy(spiked.GetGameObject());
    }
    EXPECT_EQ(ThronBall().move, (Vec2{1, 0}));
    EXPECT_EQ(ThronBall().m_MoveSpeed, 2);
}

TEST_F(HazardTest, ASpikedBallRollsItsSkinLikeAWheelAndKeepsItsSpeed) {
    UseCamera();
    ThronBall& spiked = MakeSpikedBall({-3, 0});
    Step();
    // Set after the first step, because that step gives the body its starting velocity and would
    // overwrite the push.
    spiked.m_RigidBody->SetVelocity({3.5f, 0});  // pushed by something
    for (int step = 0; step < 50; ++step) Step();
    EXPECT_NEAR(spiked.m_RigidBody->Velocity().Length(), 2, 1e-4f) << "braked back to its speed";
    // Turned by speed x time / 1.5 radians about the axis across its way: 3.5 m/s for one step,
    // 2 m/s for 49.
    float expected = (3.5f + 2 * 49) * 0.02f / 1.5f * engine::RAD_TO_DEG;
    // The expected turn is 101.5 x 0.02 / 1.5 = 1.353 radians, about 77.5 degrees, well under the
    // 180 at which TurnDegrees folds back.
    engine::Quat skin = spiked.m_SkinRoot->GetTransform().Rotation();
    EXPECT_NEAR(TurnDegrees(skin), expected, 0.05f);
    Vec3 axis = Vec3{skin.x, skin.y, skin.z}.Normalized();
    EXPECT_NEAR(axis.y, -1, 1e-4f) << "about the axis across its way, (1, 0, 0) x (0, 0, 1)";
}

TEST_F(HazardTest, ASpikedBallOffScreenIsLeftAloneUntilItComesBack) {
    UseCamera();
    ThronBall& spiked = MakeSpikedBall({6, 0});  // right of the screen
    Step();
    // Slower than 2, so a correction would show. Ten steps at this speed cover 0.1 units, which
    // leaves the ball off the screen at 5.9.
    spiked.m_RigidBody->SetVelocity({-0.5f, 0});
    Step(10);
    EXPECT_NEAR(spiked.m_RigidBody->Velocity().x, -0.5f, 1e-5f) << "no correction off screen";
    EXPECT_EQ(spiked.m_SkinRoot->GetTransform().Rotation(), engine::Quat::Identity()) << "and no rolling";
    spiked.GetTransform().SetPosition({4.4f, 0, 0});
    Step(2);
    // The sign matters: the ball regains its speed along the way it is moving, left, and does not
    // return to its starting direction (1, 0).
    EXPECT_NEAR(spiked.m_RigidBody->Velocity().x, -2, 1e-4f) << "back to its speed once it is seen";
}

TEST_F(HazardTest, ABallCaughtByASpikedBallRollsWithItsSkin) {
    UseCamera();
    ThronBall& spiked = MakeSpikedBall({0, 1.2f});
    Ball& ball = ShootBall({0, 0}, 0, 0.3f);
    ASSERT_NE(StepUntil([&] { return !ball.IsEnabled(); }, 60), -1);
    EXPECT_TRUE(IsCaught(ball));
    engine::Transform& skin = spiked.m_SkinRoot->GetTransform();
    EXPECT_EQ(ball.GetTransform().Parent(), &skin);
    Vec3 onSkin = ball.GetTransform().LocalPosition();
    Vec3 before = ball.GetTransform().Position();
    Step(30);
    EXPECT_EQ(ball.GetTransform().LocalPosition(), onSkin) << "held on the skin";
    EXPECT_GT((ball.GetTransform().Position() - before).Length(), 0.5f) << "and carried round with it";
    EXPECT_NEAR((ball.GetTransform().Position() - skin.Position()).Length(), onSkin.Length(), 1e-4f);
}

TEST_F(HazardTest, ARotatingWallTurnsOnOrSwingsWithinItsAngle) {
    auto& turning = Scene().CreateObject("Turning").AddComponent<RotateWall>();
    auto& swinging = Scene().CreateObject("Swinging").AddComponent<RotateWall>();
    // With an angle in kakudo the wall swings that many degrees to either side; the other wall
    // keeps the default and turns on.
    swinging.kakudo = 30;
    float lowest = 0, highest = 0;
    // Eight seconds is more than one period of sin(t), 6.28 s, so both the peak at 1.57 and the
    // trough at 4.71 are passed.
    for (int frame = 1; frame <= 400; ++frame) {
        Step();
        float angle = ZAngle(swinging.GetTransform());
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    double time = m_Runtime->GetTime().GameTime();
    EXPECT_NEAR(ZAngle(turning.GetTransform()), std::fmod(10 * time + 180, 360) - 180, 0.01f)
        << "10 degrees a second without end";
    // 30 sin(t), plus the one frame's small turn of 0.2 degrees.
    EXPECT_NEAR(highest, 30.2f, 0.05f);
    EXPECT_NEAR(lowest, -29.8f, 0.05f);
    EXPECT_NEAR(ZAngle(swinging.GetTransform()), 30 * std::sin(time) + 0.2f, 0.01f);
}

TEST_F(HazardTest, ASwitchReportsEveryBallContactButNothingElse) {
    engine::GameObject& button = Wall({0, 3}, {2, 0.5f});
    int reports = 0;
    auto& sensor = button.AddComponent<CollisionSwitch>();
    sensor.m_OnCollisionBall.Add([&reports] { ++reports; });
    Ball& ball = ShootBall({-0.5f, 0}, 0, 0.3f);
    Ball& stone = ShootBall({0.5f, 0}, 0, 0.3f);
    stone.GetGameObject().SetTag("Untagged");
    Step(60);
    EXPECT_EQ(reports, 1) << "one ball, one report; the untagged object none";
    EXPECT_TRUE(ball.GetGameObject().ActiveSelf()) << "the button is not a goal here, the ball bounces";
    // The same ball is put back below the button and sent up again, to make a second, separate
    // contact.
    ball.GetTransform().SetPosition({-0.5f, 0, 0});
    ball.GetRigidBody()->SetVelocity({0, 4.8f});
    Step(60);
    EXPECT_EQ(reports, 2) << "each contact is one report; the switch does not toggle";
}

}  // namespace
}  // namespace keldra
