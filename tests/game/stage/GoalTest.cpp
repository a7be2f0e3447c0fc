/*
 * Checks what a goal does as balls strike its button: counting, completing once, sounds, counter,
 * score, spring and the ice or boss attached to it. Most tests raise the button's collision event
 * directly and read the results at once, while one shoots real balls through physics. MakeGoal
 * must come first, because it runs the frame in which the goal connects its switches.
 * Level-dependent parts also need a user record before the goal is made, and tests that go through
 * several levels drop that record after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/stage/CollisionSwitch.h"
#include "game/stage/StageObjectFixture.h"

namespace keldra {
namespace {

using engine::Vec3;

class GoalTest : public testing::StageObjectFixture {
protected:
    GoalTest() {
        // The score callback is static and captures this fixture, so each test installs its own
        // before any goal can be hit.
        UiResultCallbacks::scoreUp = [this] { ++m_Score; };
        m_Spring = Instantiate("prefabs/Spring", {0, -6, 0}).GetComponent<Spring>();
        m_Spring->SetBall({});
    }

    Goal& MakeGoal(const std::string& name = "prefabs/Goal", Vec3 position = {0, 4, 0}) {
        Goal& goal = *Instantiate(name, position).GetComponent<Goal>();
        // Subscribed before the first frame, so that even the earliest completion is counted.
        goal.m_OnPressedGoalOnce.Add([this] { ++m_Completions; });
        Step();  // Start wires the switches
        return goal;
    }
    // One ball strikes the button.
    static void Hit(Goal& goal) {
        // Stands in for a collision and skips physics, which makes the number of hits exact. It
        // has an effect only after Start has connected the switch.
        goal.GetTransform()
            .Find("Button")
            ->GetGameObject()
            .GetComponent<CollisionSwitch>()
            ->m_OnCollisionBall.Raise();
    }
    static engine::GameObject& Part(Goal& goal, const char* path) {
        return goal.GetTransform().Find(path)->GetGameObject();
    }

    Spring* m_Spring = nullptr;
    int m_Score = 0;
    int m_Completions = 0;
};

TEST_F(GoalTest, AGoalCompletesOnceWhenSeveralBallsStrikeItTogether) {
    Goal& goal = MakeGoal();
    engine::GameObject& button = Part(goal, "Button");
    EXPECT_TRUE(button.CompareTag("Finish")) << "balls vanish into the button";
    EXPECT_EQ(Goal::nowGoal.Get(), &button) << "and aim at it";
    EXPECT_EQ(goal.goalCount, 1);
    EXPECT_FALSE(goal.count->GetGameObject().ActiveSelf()) << "a one-press goal hides its counter";
    EXPECT_FALSE(goal.iceController->GetGameObject().ActiveSelf());
    EXPECT_FALSE(goal.human->ActiveSelf());

    std::vector<Ball*> balls;
    // The balls start side by side at the same height and fly straight up, so the later ones
    // arrive when the goal may already be complete.
    for (float x : {-0.6f, 0.0f, 0.6f}) balls.push_back(&ShootBall({x, 2}, 0, 0.3f));
    ASSERT_NE(StepUntil([&] { return goal.GetGoaled() == 3; }, 60), -1);
    EXPECT_EQ(m_Completions, 1) << "three hits, one completion";
    EXPECT_TRUE(goal.IsCompleted());
    EXPECT_EQ(m_Score, 3) << "every hit counts for the score";
    for (Ball* ball : balls) EXPECT_FALSE(ball->GetGameObject().ActiveSelf());
    // A one-press goal shows the hits so far, and the count goes on past the one that was needed.
    EXPECT_EQ(goal.count->m_Text, "3");
    EXPECT_TRUE(goal.count->GetGameObject().ActiveSelf());
    EXPECT_EQ(goal.m_ButtonRenderer->GetSharedMaterial().GetColor(engine::Material::COLOR),
              (engine::Color{0, 0.6f, 0, 0.6f}));
    EXPECT_EQ(m_Spring->GetHoldingTime(), 30) << "the spring is told once";
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"goal_hit", "goal_hit", "goal_hit"}))
        << "only the pitched hit sound; a one-press goal has no in-between presses";

    ShootBall({0, 2}, 0, 0.3f);
    // Long enough for a late ball to reach the button after completion.
    Step(30);
    EXPECT_EQ(goal.GetGoaled(), 4);
    EXPECT_EQ(m_Completions, 1) << "a hit after completion only counts";
    EXPECT_EQ(m_Score, 4);
}

TEST_F(GoalTest, WithoutOnePressAnOrdinaryGoalCountsTenHits) {
    // Switched off before MakeGoal, because the goal settles its required hits while it is being
    // set up.
    StageManagerSwitches::goalOnce = false;
    Goal& goal = MakeGoal();
    EXPECT_EQ(goal.goalCount, 10);
    EXPECT_EQ(goal.count->m_Text, "10");
    EXPECT_EQ(goal.count->GetTransform().Rotation(), engine::Quat::Identity())
        << "the counter faces the camera";
    // Empties the sound log, so that the count below starts with the first hit.
    TakeSounds();
    for (int hit = 1; hit <= 9; ++hit) Hit(goal);
    EXPECT_EQ(m_Completions, 0);
    std::vector<std::string> sounds = TakeSounds();
    // Counts one name only, since each hit may also add the pitched hit sound to the log. The
    // tenth hit is left out because it completes the goal.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "se_button"), 9);
    Hit(goal);
    EXPECT_EQ(m_Completions, 1);
    EXPECT_EQ(m_Spring->GetHoldingTime(), 30);
}

TEST_F(GoalTest, TheHitSoundRisesAndTheCounterTurnsGreenOverThirtyHits) {
    Goal& goal = MakeGoal();
    struct Row {
        int hit;
        float pitch;
        float whiteShare;
    };
    // The pitch is 0.5 plus 0.1 per hit: 0.6 at the first, 2.0 at the fifteenth, 3.5 at the
    // thirtieth. The white share is 1 - hit / 30, so fifteen hits leave half.
    const Row rows[] = {{1, 0.6f, 29.0f / 30}, {15, 2.0f, 0.5f}, {30, 3.5f, 0}};
    int hits = 0;
    for (const Row& row : rows) {
        // The hits add up across the rows: the second row adds 14 to the first one, and the third
        // adds 15 more.
        while (hits < row.hit) {
            Hit(goal);
            ++hits;
        }
        EXPECT_NEAR(goal.po->Pitch(), row.pitch, 1e-5f) << "hit " << row.hit;
        EXPECT_EQ(goal.count->m_Text, std::to_string(row.hit));
        engine::Color color = goal.count->m_Color;
        // Red and blue fade together while green stays at 1, which takes the text from white to
        // pure green.
        EXPECT_NEAR(color.r, row.whiteShare, 1e-5f);
        EXPECT_NEAR(color.g, 1, 1e-5f);
        EXPECT_NEAR(color.b, row.whiteShare, 1e-5f);
        EXPECT_NEAR(color.a, 1, 1e-5f);
    }
    EXPECT_EQ(goal.count->GetTransform().LocalScale(), (Vec3{0.4f, 0.4f, 0.4f}))
        << "each hit pops the counter";
    // The pop starts small, at 0.4 right after the hit, and has grown back to 0.6 six frames
    // later.
    Step(6);
    EXPECT_NEAR(goal.count->GetTransform().LocalScale().x, 0.6f, 1e-5f);
}

TEST_F(GoalTest, ABossFallsAfterItsHitsWhileItsBarEmpties) {
    struct Row {
        const char* goal;
        int hits;
    };
    for (const Row row : {Row{"prefabs/BossGoal", 15}, Row{"prefabs/SubBossGoal", 10}}) {
        StartRecord(6);
        // The counter belongs to the fixture and both bosses run in one test, so it has to start
        // again for each.
        m_Completions = 0;
        Goal& goal = MakeGoal(row.goal);
        ASSERT_EQ(goal.goalCount, row.hits);
        Step();
        EXPECT_FLOAT_EQ(goal.bossHP->FillAmount(), 1);
        engine::Animator& figure = *goal.bossSelector->target;
        TakeSounds();
        for (int hit = 1; hit <= row.hits; ++hit) {
            Hit(goal);
            // The bar and the figure are read after a frame, so that they have had the chance to
            // follow the hit.
            Step();
            // The share of hits still needed: three hits on the 15-hit boss leave 12 / 15, or 0.8,
            // and the last leaves 0.
            float expected = static_cast<float>(row.hits - hit) / static_cast<float>(row.hits);
            EXPECT_NEAR(goal.bossHP->FillAmount(), expected, 1e-6f) << row.goal << " hit " << hit;
            EXPECT_EQ(figure.IsInState("Dead"), hit == row.hits) << row.goal << " hit " << hit;
            EXPECT_EQ(m_Completions, hit == row.hits ? 1 : 0);
        }
        // The last hit brings the boss down without this sound, so 15 hits leave 14 entries.
        // Comparing the whole list also shows that a boss doesn't play the ordinary hit sound.
        EXPECT_EQ(TakeSounds(), std::vector<std::string>(static_cast<size_t>(row.hits - 1), "se_bishi"));
        Hit(goal);
        EXPECT_EQ(m_Completions, 1) << "the boss completes once";
        EXPECT_EQ(m_Spring->GetHoldingTime(), 0) << "a boss does not tell the spring";
        Scene().Destroy(goal.GetGameObject());
        UserDataManager::DestroyInstance();
        Step();
    }
}

TEST_F(GoalTest, AHitBossShrinksAndComesBack) {
    StartRecord(6);
    Goal& goal = MakeGoal("prefabs/BossGoal");
    engine::Transform& boss = goal.boss->GetTransform();
    Hit(goal);
    // The smallest scale is sampled once per frame and may miss the exact low point, which is why
    // the check below allows 0.03.
    float smallest = boss.LocalScale().x;
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        smallest = std::min(smallest, boss.LocalScale().x);
    }
    EXPECT_NEAR(smallest, 1.8f, 0.03f) << "0.2 smaller at the pinch";
    EXPECT_NEAR(boss.LocalScale().x, 2, 1e-5f) << "and back to its scale";
}

TEST_F(GoalTest, BossFiguresTakeTurnsAndComeBackDarkOnceAllHaveBeenMet) {
    struct Row {
        int32_t level;
        int figure;
        bool recoloured;
    };
    // The figure is level / 6 modulo 3: level 6 gives 1, 18 gives 0 and 24 gives 1 again. From the
    // fourth boss on each figure has been seen, so the colours change.
    const Row rows[] = {{6, 1, false}, {12, 2, false}, {18, 0, false}, {24, 1, true}, {30, 2, true}};
    for (const Row& row : rows) {
        StartRecord(row.level);
        Goal& goal = MakeGoal("prefabs/BossGoal");
        BossSelector& selector = *goal.bossSelector;
        for (int figure = 0; figure < 3; ++figure) {
            bool shown = selector.bosss[static_cast<size_t>(figure)]->GetGameObject().ActiveSelf();
            EXPECT_EQ(shown, figure == row.figure) << "level " << row.level << " figure " << figure;
        }
        EXPECT_EQ(selector.target.Get(), selector.bosss[static_cast<size_t>(row.figure)].Get());
        engine::Color color = selector.bossRenders[0]->GetSharedMaterial().GetColor(engine::Material::COLOR);
        if (row.recoloured) {
            // The hue is left open, so only the largest and smallest channels are checked. The
            // largest equals the value, 0.3; the smallest is 0.3 times (1 - 0.7), or 0.09.
            EXPECT_NEAR(std::max({color.r, color.g, color.b}), 0.3f, 1e-5f) << "value 0.3";
            EXPECT_NEAR(std::min({color.r, color.g, color.b}), 0.09f, 1e-5f) << "saturation 0.7";
            // The renderers must share one colour, so that the figure doesn't end up in mixed
            // hues.
            EXPECT_EQ(selector.bossRenders[2]->GetSharedMaterial().GetColor(engine::Material::COLOR), color);
        } else {
            EXPECT_EQ(color, engine::Color::White()) << "level " << row.level;
        }
        Scene().Destroy(goal.GetGameObject());
        UserDataManager::DestroyInstance();
        Step();
    }
}

TEST_F(GoalTest, TheKeyShowsBeforeEachBossAndOnIt) {
    // These are the levels that leave 5 or 0 when divided by 6, the same pattern that makes 17 and
    // 18 key levels and 19 not.
    const std::vector<int32_t> keyLevels = {5, 6, 11, 12};
    for (int32_t level = 1; level <= 13; ++level) {
        StartRecord(level);
        Goal& goal = MakeGoal();
        bool expected = std::find(keyLevels.begin(), keyLevels.end(), level) != keyLevels.end();
        EXPECT_EQ(goal.key->ActiveSelf(), expected) << "level " << level;
        Scene().Destroy(goal.GetGameObject());
        UserDataManager::DestroyInstance();
    }
    EXPECT_TRUE(Goal::IsKeyLevel(17) && Goal::IsKeyLevel(18) && !Goal::IsKeyLevel(19));

    StartRecord(5);
    StageManagerSwitches::keyIs = false;  // after start-up, which turns it on
    EXPECT_FALSE(MakeGoal().key->ActiveSelf()) << "without keys the template's state stays";
}

TEST_F(GoalTest, TheLastGoalEnabledIsTheOneBallsAimAt) {
    Goal& first = MakeGoal("prefabs/Goal", {-2, 4, 0});
    Goal& second = MakeGoal("prefabs/Goal", {2, 4, 0});
    EXPECT_EQ(Goal::nowGoal.Get(), &Part(second, "Button"));
    // Turning the first goal off and on again makes it the latest one enabled, although it was
    // created earlier.
    first.GetGameObject().SetActive(false);
    first.GetGameObject().SetActive(true);
    EXPECT_EQ(Goal::nowGoal.Get(), &Part(first, "Button"));
}

TEST_F(GoalTest, CompletionThrowsTheIceShardsOnce) {
    Goal& goal = MakeGoal();
    IceController& ice = *goal.iceController;
    // A one-press goal completes with this single hit, and the ice is finished within the same
    // call.
    Hit(goal);
    ASSERT_TRUE(ice.finished);
    EXPECT_FALSE(ice.GetComponent<engine::BoxCollider2D>()->IsEnabled()) << "the ice no longer blocks";
    std::vector<Vec3> thrown;
    for (const auto& shard : ice.ice_crush) {
        EXPECT_FALSE(shard->m_IsKinematic);
        EXPECT_FLOAT_EQ(shard->m_Velocity.z, -7) << "towards the camera";
        EXPECT_LE(std::abs(shard->m_Velocity.x), 6);
        EXPECT_LE(std::abs(shard->m_Velocity.y), 6);
        thrown.push_back(shard->m_Velocity);
    }
    // All shards share the same z speed, so the difference has to come from x or y.
    EXPECT_NE(thrown[0], thrown[1]) << "each shard its own way";
    // A second call must not throw the shards again: new velocities would no longer match the
    // stored ones.
    ice.Finish();
    for (size_t i = 0; i < thrown.size(); ++i) EXPECT_EQ(ice.ice_crush[i]->m_Velocity, thrown[i]);
}

}  // namespace
}  // namespace keldra
