/*
 * Follows a ball through its life: waiting kinematic, shot at cruising speed, slowed by contacts,
 * steered towards the goal, and finally swallowed by the goal or lost off screen. Most tests step
 * real physics and read the body's velocity, while the steering test calls the exit handler by
 * hand to get exact angles. The skin tests then check how the recorded level and selected skin
 * decide a ball's look. Goal::nowGoal, Ball::orbitSupport, StageCamera::find and the user record
 * are shared static state, so tests set them before the ball needs them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/player/PlayerTestSupport.h"
#include "game/stage/CollisionSwitch.h"
#include "game/stage/StageColors.h"
#include "game/stage/StageObjectFixture.h"

namespace keldra {
namespace {

using engine::Vec2;
using engine::Vec3;

// Counts the contacts its ball begins and keeps what the ball looked like as each one ended.
// Added after Ball, so it hears every contact after the ball has handled it.
class ContactProbe : public engine::Component {
public:
    int m_Enters = 0;
    std::vector<Vec2> m_ExitVelocities;
    std::vector<Vec2> m_ExitPositions;

    void OnCollisionEnter2D(const engine::Collision2D&) override { ++m_Enters; }
    void OnCollisionExit2D(const engine::Collision2D&) override {
        // Taken in the exit callback itself, before another step can change the velocity, so a
        // test sees exactly what the ball's own handler left behind.
        m_ExitVelocities.push_back(GetComponent<engine::Rigidbody2D>()->Velocity());
        m_ExitPositions.push_back(GetTransform().Position().XY());
    }
};

// The cruising speed after a number of contacts: 4.8 times 0.97 for each one, never below 2. After
// 28 contacts it is about 2.05; the 29th would give 1.98, so the floor takes over.
float Expected(int contacts) {
    return static_cast<float>(std::max(4.8 * std::pow(0.97, contacts), 2.0));
}

class BallTest : public testing::StageObjectFixture {};

TEST_F(BallTest, ShotLeavesAlongItsUpAtTheCruisingSpeed) {
    struct Row {
        float degrees;
        Vec2 velocity;
    };
    // Positive angles turn counterclockwise from straight up, so -90 points right. At 135 degrees
    // both parts are -4.8 times 0.7071, or -3.394.
    const Row rows[] = {{0, {0, 4.8f}}, {-90, {4.8f, 0}}, {135, {-3.394113f, -3.394113f}}};
    for (const Row& row : rows) {
        Ball& ball = MakeBall({0, 0}, row.degrees);
        EXPECT_TRUE(ball.GetRigidBody()->IsKinematic()) << "a ball waits kinematic until it is shot";
        EXPECT_FLOAT_EQ(ball.GetMoveSpeed(), 4.8f) << "0.8 of the template's speed of 6";
        ball.Shot();
        EXPECT_FALSE(ball.GetRigidBody()->IsKinematic());
        EXPECT_NEAR(VelocityOf(ball).x, row.velocity.x, 1e-5f) << row.degrees;
        EXPECT_NEAR(VelocityOf(ball).y, row.velocity.y, 1e-5f) << row.degrees;
        Scene().Destroy(ball.GetGameObject());
    }
}

TEST_F(BallTest, ContactsSlowTheCruiseByThreePercentDownToTwo) {
    // The walls stand upright on both sides of a ball shot sideways, so it keeps bouncing between
    // them and the contacts can be counted one by one.
    Wall({-1.5f, 0}, {0.2f, 20});
    Wall({1.5f, 0}, {0.2f, 20});
    Ball& ball = ShootBall({0, 0}, -90);
    auto& probe = ball.GetGameObject().AddComponent<ContactProbe>();
    // 28 and 29 lie on either side of the point where the floor of 2 is reached, and 40 shows that
    // later contacts take nothing more away.
    for (int contacts : {1, 10, 28, 29, 40}) {
        ASSERT_NE(StepUntil([&] { return probe.m_Enters >= contacts; }), -1);
        // StepUntil only promises at least this many. The exact check makes sure that no step
        // brought two contacts, which would spoil the expected speed.
        ASSERT_EQ(probe.m_Enters, contacts);
        EXPECT_NEAR(ball.GetMoveSpeed(), Expected(contacts), 1e-4f) << contacts << " contacts";
        // The contact lowers the target speed; the body's own velocity is compared only after one
        // more step has applied it.
        Step();
        EXPECT_NEAR(VelocityOf(ball).Length(), ball.GetMoveSpeed(), 1e-3f)
            << "one step later the ball cruises at the new speed";
    }
    EXPECT_EQ(ball.GetMoveSpeed(), 2.0f);
    // Pins the helper to a number worked out separately, so that a mistake in its formula can't go
    // unnoticed.
    EXPECT_NEAR(Expected(10), 3.5396f, 1e-4f);
}

TEST_F(BallTest, AFallingBallIsNotHeldAtItsCruisingSpeed) {
    Ball& ball = MakeBall({0, 0}, -90);
    // Set before Shot, which reads the gravity scale to work out the launch speed: 4.8 times (1 +
    // 1) is 9.6.
    ball.GetRigidBody()->SetGravityScale(1);
    ball.Shot();
    EXPECT_NEAR(VelocityOf(ball).x, 9.6f, 1e-4f) << "shot speed is multiplied by gravity scale + 1";
    Step(10);
    EXPECT_GT(VelocityOf(ball).Length(), 9.6f) << "gravity adds speed that is not taken back";
}

TEST_F(BallTest, LeavingAContactCloseToTheGoalDirectionTurnsStraightAtTheGoal) {
    engine::GameObject& goal = Scene().CreateObject("Button");
    goal.GetTransform().SetPosition({0, 10, 0});
    // A plain object is enough as the target here, since steering needs only its position.
    Goal::nowGoal = goal;
    struct Row {
        float degreesFromGoal;
        bool orbitSupport;
        bool steered;
    };
    // The limit is 15 degrees to either side and is itself excluded: 14 is steered, 15 is not. The
    // last row aims straight at the goal with support off, and the velocity must stay as it was.
    const Row rows[] = {{0, true, true},    {14, true, true},  {-14, true, true}, {15, true, false},
                        {-15, true, false}, {90, true, false}, {0, false, false}};
    for (const Row& row : rows) {
        Ball::orbitSupport = row.orbitSupport;
        Ball& ball = ShootBall({0, 0});
        float radians = row.degreesFromGoal * engine::DEG_TO_RAD;
        // The angle is measured from straight up, where the goal is, so the sine goes to x and the
        // cosine to y.
        Vec2 velocity{4.8f * std::sin(radians), 4.8f * std::cos(radians)};
        ball.GetRigidBody()->SetVelocity(velocity);
        // Called directly, without a physics step, so that neither a bounce nor movement changes
        // the angle under test.
        ball.OnCollisionExit2D({});
        // The steered velocity is the whole offset to the goal, not a direction scaled to the
        // cruising speed: from (0, 0) to (0, 10) it is (0, 10).
        Vec2 expected = row.steered ? Vec2{0, 10} : velocity;
        EXPECT_NEAR(VelocityOf(ball).x, expected.x, 1e-5f) << row.degreesFromGoal << " degrees";
        EXPECT_NEAR(VelocityOf(ball).y, expected.y, 1e-5f) << row.degreesFromGoal << " degrees";
        Scene().Destroy(ball.GetGameObject());
    }
}

TEST_F(BallTest, ABallBouncedNearlyTowardsTheGoalIsSteeredIntoItAndVanishes) {
    struct Row {
        bool orbitSupport;
        bool reachesGoal;
    };
    for (const Row row : {Row{true, true}, Row{false, false}}) {
        Ball::orbitSupport = row.orbitSupport;
        engine::GameObject& floor = Wall({0, -2.1f}, {10, 0.2f});
        engine::GameObject& button = Wall({3.2f, 6}, {0.4f, 0.3f});
        button.SetTag("Finish");
        int presses = 0;
        // The lambda refers to the local counter, which is fine because the button is destroyed at
        // the end of this same pass.
        button.AddComponent<CollisionSwitch>().m_OnCollisionBall.Add([&presses] { ++presses; });
        Goal::nowGoal = button;
        // Down and a little to the right: it leaves the floor 10 degrees off the goal direction.
        Ball& ball = ShootBall({0, 0}, -168.69f);
        auto& probe = ball.GetGameObject().AddComponent<ContactProbe>();
        // The result is not checked, because in the second row the ball misses the button, stays
        // active and uses up all 300 steps.
        StepUntil([&] { return !ball.GetGameObject().ActiveSelf(); }, 300);

        ASSERT_FALSE(probe.m_ExitVelocities.empty());
        // The first exit is the bounce off the floor, the only one whose direction this test has
        // arranged.
        Vec2 velocity = probe.m_ExitVelocities.front();
        Vec2 toGoal = Vec2{3.2f, 6} - probe.m_ExitPositions.front();
        if (row.orbitSupport) {
            EXPECT_NEAR(velocity.x, toGoal.x, 1e-4f) << "the velocity is the way to the goal";
            EXPECT_NEAR(velocity.y, toGoal.y, 1e-4f);
        }
        EXPECT_EQ(presses, row.reachesGoal ? 1 : 0);
        EXPECT_EQ(ball.GetGameObject().ActiveSelf(), !row.reachesGoal);
        if (row.reachesGoal) {
            EXPECT_TRUE(ball.GetRigidBody()->IsKinematic());
            EXPECT_GT(ball.GetSavedVelocity().Length(), 4) << "Stop keeps the velocity it had";
            EXPECT_FALSE(ball.IsDead()) << "vanishing into the goal is not dying";
        }
        for (engine::GameObject* object : {&floor, &button, &ball.GetGameObject()}) Scene().Destroy(*object);
        // Both rows build a floor and a button in the same places, so a frame runs after the
        // destruction before the next row begins.
        Step();
    }
}

TEST_F(BallTest, ABallThatLeavesTheScreenDisappears) {
    UseCamera();  // sees x in [-4.5, 4.5), y in [-8, 8)
    const ViewportRect screen;
    for (float degrees : {0.0f, 90.0f, 180.0f, -90.0f}) {
        Ball& ball = ShootBall({0, 0}, degrees);
        // Each step tests where the previous step left the ball.
        Vec3 checked = ball.GetTransform().Position();
        Vec3 previous = checked;
        int frames = StepUntil(
            [&] {
                if (!ball.GetGameObject().ActiveSelf()) return true;
                // Shifts the pair by one step: previous takes the old checked position and checked
                // takes the current one. When the ball goes inactive, checked is the first
                // position outside the view and previous the last one inside.
                previous = std::exchange(checked, ball.GetTransform().Position());
                return false;
            },
            300);
        ASSERT_NE(frames, -1) << degrees;
        EXPECT_TRUE(ball.IsDead());
        EXPECT_TRUE(StageCamera::Sees(previous, screen)) << "alive as long as it was seen";
        EXPECT_FALSE(StageCamera::Sees(checked, screen)) << degrees;
        EXPECT_EQ(ball.GetTransform().Position(), checked) << "it went where it was lost";
        // Dying a second time must leave the ball dead.
        ball.Die();
        EXPECT_TRUE(ball.IsDead());
    }

    // With no camera to ask, the off-screen test has nothing to compare with, so the ball can fly
    // on.
    StageCamera::find = nullptr;
    Ball& unseen = ShootBall({0, 0});
    Step(300);
    EXPECT_FALSE(unseen.IsDead()) << "without a stage camera no ball is lost";
}

TEST(ViewportRectTest, LowerEdgesAreInsideAndUpperEdgesOutside) {
    struct Row {
        Vec2 point;
        bool inside;
    };
    // The default rectangle runs from 0 up to but not including 1 on both axes, so 0.9999 is
    // inside, while 1 and -0.0001 are outside.
    const Row rows[] = {{{0, 0}, true},           {{0.5f, 0.5f}, true}, {{0.9999f, 0.9999f}, true},
                        {{1, 0.5f}, false},       {{0.5f, 1}, false},   {{-0.0001f, 0.5f}, false},
                        {{0.5f, -0.0001f}, false}};
    for (const Row& row : rows)
        EXPECT_EQ(ViewportRect{}.Contains(row.point), row.inside) << row.point.x << ", " << row.point.y;
}

class BallSkinTest : public testing::StageObjectFixture {
protected:
    BallSkinTest() {
        // The plain skin has an offset and a rotation of its own, so a test can tell whether they
        // are reset when the skin is attached.
        m_Content.Write("skins/Ball0.json", R"({"name": "Ball0", "position": [1, 2, 3], "rotation": 45,
            "components": [{"type": "CircleRenderer"}]})");
        m_Content.Write("skins/Ball1.json", R"({"name": "Ball1", "components": [{"type": "StarRenderer"}]})");
    }
    static engine::Color SkinColor(const Ball& ball) {
        // Reads the first child, so a skin must be applied and the replaced one already gone, or
        // this would return the old colour.
        engine::Transform* skin = ball.m_SkinRoot->GetTransform().Child(0);
        return skin->GetGameObject().GetComponent<engine::ShapeRenderer>()->GetSharedMaterial().GetColor(
            engine::Material::COLOR);
    }
};

TEST_F(BallSkinTest, ThePlainSkinTakesTheColourOfTheLevelsWorld) {
    const engine::Color green = ColorFromHsv(0.35f, 0.9f, 0.7f);
    const engine::Color cyan = ColorFromHsv(0.5f, 0.9f, 0.7f);
    const engine::Color violet = ColorFromHsv(0.8f, 0.6f, 0.9f);
    struct Row {
        int32_t level;
        engine::Color color;
    };
    // A world lasts 18 levels, so the colour is picked by (level - 1) / 18: level 18 gives 0, 19
    // gives 1 and 72 gives 3. The fourth world is white.
    const Row rows[] = {{1, green},
                        {18, green},
                        {19, cyan},
                        {36, cyan},
                        {37, violet},
                        {55, engine::Color::White()},
                        {72, engine::Color::White()}};
    Ball& ball = MakeBall({0, 0});
    engine::TemplatePtr plain = Load("skins/Ball0");
    for (const Row& row : rows) {
        // The record comes before the skin, because the colour is worked out from its level when
        // the skin is applied.
        StartRecord(row.level);
        ball.SetSkinTemplate(*plain);
        Step();
        ASSERT_EQ(ball.m_SkinRoot->GetTransform().ChildCount(), 1u) << "the old skin is gone";
        EXPECT_EQ(SkinColor(ball), row.color) << "level " << row.level;
        UserDataManager::DestroyInstance();
    }

    std::set<int> seen;
    // Thirty draws make a missing colour very unlikely: with even odds, about 1 in 64,000.
    for (int attempt = 0; attempt < 30; ++attempt) {
        StartRecord(73);
        ball.SetSkinTemplate(*plain);
        Step();
        engine::Color color = SkinColor(ball);
        // White, the fourth world's colour, also lands on -1 and fails the test.
        int index = color == green ? 0 : color == cyan ? 1 : color == violet ? 2 : -1;
        EXPECT_NE(index, -1) << "past level 72 one of the first three colours";
        seen.insert(index);
        UserDataManager::DestroyInstance();
    }
    EXPECT_EQ(seen.size(), 3u) << "each time the skin is applied a colour is drawn anew";
}

TEST_F(BallSkinTest, ANewSkinSitsAtTheSkinRootAndOnlyThePlainOneIsRecoloured) {
    Ball& ball = MakeBall({5, 5});
    // Level 19 would turn a plain skin cyan. The template below is still Ball0, so the white
    // result shows that the selected skin number decides about recolouring, not the template.
    StartRecord(19, 1);
    ball.SetSkinTemplate(*Load("skins/Ball0"));
    Step();
    engine::Transform& skin = *ball.m_SkinRoot->GetTransform().Child(0);
    EXPECT_EQ(skin.GetGameObject().Name(), "Ball0");
    EXPECT_EQ(skin.LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(skin.LocalRotation(), engine::Quat::Identity());
    EXPECT_EQ(SkinColor(ball), engine::Color::White()) << "another skin than the plain one keeps its look";
}

TEST_F(BallSkinTest, EveryStageGetsAFreshPoolOfFiftyBallsInTheSelectedSkin) {
    auto& managers = Scene().CreateObject("StageManagers");
    managers.AddComponent<AssetManager>().m_BallTemplate = Load("prefabs/Ball");
    managers.AddComponent<SkinManager>().SetSkinListSetup(testing::MakeCatalogue(2, 1, 1));
    auto& balls = managers.AddComponent<BallManager>();
    ConnectBallSkinHook();
    // The catalogue, the hook and the selected skin are all in place before CreateBalls, since the
    // new balls are inspected straight afterwards without a frame in between.
    StartRecord(1, 1);

    std::vector<engine::Ref<Ball>> first = balls.CreateBalls();
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(balls.ballMaxNum, 50);
    for (const engine::Ref<Ball>& ball : first) {
        ASSERT_TRUE(ball);
        EXPECT_EQ(ball->GetTransform().Parent(), &m_BallParent->GetTransform());
        engine::Transform& root = ball->m_SkinRoot->GetTransform();
        EXPECT_NE(root.Find("Ball1"), nullptr) << "the selected skin 1";
    }

    std::vector<engine::Ref<Ball>> second = balls.CreateBalls();
    ASSERT_EQ(second.size(), 50u);
    // A Ref turns false once its ball is destroyed, so the old handles can be tested safely; here
    // they do so without a step.
    for (const engine::Ref<Ball>& ball : first) EXPECT_FALSE(ball) << "the old pool is destroyed";
    for (const engine::Ref<Ball>& ball : second) EXPECT_TRUE(ball);
}

}  // namespace
}  // namespace keldra
