// The shipped stage pieces do what the game's rules say, as their content files make them: a
// goal struck by a ball sounds and moves, the background changes colour per block of levels,
// boss goals show their key, the pen cursor stays at the finger, every hazard catches the balls
// that fly into its spikes, the tutorial's hint is no wall, and
// a boss's health bar stays on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/stage/PenAnimation.h"
#include "game/stage/StageVisuals.h"
#include "game/stage/Thorn.h"
#include "game/stage/ThronBall.h"
#include "game/stage/Wall.h"
#include "tests/game/stage/ShippedContentFixture.h"

namespace keldra {
namespace {

using ShippedStagePiecesTest = testing::ShippedContentFixture;

TEST_F(ShippedStagePiecesTest, ABallStrikingTheGoalPlaysItsPitchedSoundAndItsPressClip) {
    engine::GameObject& object = Spawn("prefabs/Goal", {0, 2});
    Goal& goal = *object.GetComponent<Goal>();
    ASSERT_TRUE(goal.po) << "the goal has a hit sound";
    ASSERT_TRUE(goal.m_Animation) << "the goal has a press animation";
    Step();
    engine::Transform& button = goal.m_ButtonRenderer->GetTransform();
    engine::Vec3 restingScale = button.LocalScale();
    engine::Vec3 restingPlace = button.LocalPosition();
    size_t playsBefore = Plays().size();

    Shoot({0, -1}, 0);
    bool moved = false;
    for (int frame = 0; frame < 120 && !moved; ++frame) {
        Step();
        moved = goal.IsCompleted() &&
                (button.LocalScale() != restingScale || button.LocalPosition() != restingPlace);
    }
    ASSERT_TRUE(goal.IsCompleted()) << "the ball reached the button";
    EXPECT_TRUE(moved) << "the button moves while its press clip plays";
    ASSERT_GT(Plays().size(), playsBefore);
    const auto& hit = Plays()[playsBefore];
    EXPECT_EQ(hit.clip, goal.po->Clip());
    EXPECT_NEAR(hit.settings.pitch, 0.5f + 3.0f / 30, 0.005f)
        << "the first hit's pitch (as the mixer can play it)";
    Step(60);
    EXPECT_FALSE(goal.m_Animation->IsPlaying(Goal::PUSH_ANIMATION)) << "the press ends";
    EXPECT_LT((button.LocalScale() - restingScale).Length(), 1e-4f) << "the button is back at rest";
    EXPECT_LT((button.LocalPosition() - restingPlace).Length(), 1e-4f);
}

TEST_F(ShippedStagePiecesTest, TheBackgroundChangesColourPerBlockOfSixLevels) {
    auto colourAt = [this](int level) {
        StartRecord(level);
        engine::GameObject& object = Spawn("prefabs/Background");
        Background& background = *object.GetComponent<Background>();
        background.SetRandomColor();
        engine::Color colour = background.m_Renderer->GetMaterial().GetColor(engine::Material::COLOR);
        Scene().Destroy(object);
        Step();
        return colour;
    };
    engine::Color first = colourAt(1);
    EXPECT_EQ(colourAt(6), first);
    engine::Color second = colourAt(7);
    EXPECT_NE(second, first) << "level 7 starts the second block";
    EXPECT_EQ(colourAt(12), second);
    EXPECT_NE(colourAt(13), second) << "level 13 starts the third block";
}

TEST_F(ShippedStagePiecesTest, BossAndSubBossGoalsShowTheirKeyOnBossLevels) {
    for (const char* prefab : {"prefabs/BossGoal", "prefabs/SubBossGoal"}) {
        for (int level : {6, 12, 18}) {
            SCOPED_TRACE(std::string(prefab) + " on level " + std::to_string(level));
            StartRecord(level);
            engine::GameObject& object = Spawn(prefab);
            Step();
            Goal& goal = *object.GetComponent<Goal>();
            ASSERT_TRUE(goal.key) << "the goal has a key";
            EXPECT_TRUE(goal.key->ActiveInHierarchy());
            Scene().Destroy(object);
            Step();
        }
    }
}

TEST_F(ShippedStagePiecesTest, EveryBossHealthBarStaysInsideTheScreen) {
    AddMainCamera();
    for (const char* name : {"stages/boss_001", "stages/boss_002", "stages/boss_003"}) {
        SCOPED_TRACE(name);
        StartRecord(6);
        engine::GameObject& stage = Spawn(name);
        Step();
        int bars = 0;
        for (WorldFillBar* bar : stage.GetComponentsInChildren<WorldFillBar>()) {
            ++bars;
            const float top = bar->GetTransform().Position().y + bar->m_Height * 0.5f;
            EXPECT_LE(top, 8.0f - bar->m_TopMargin + 1e-3f);
        }
        EXPECT_EQ(bars, 1);
        Scene().Destroy(stage);
        Step();
    }
}

TEST_F(ShippedStagePiecesTest, TheTutorialsPreviewWallIsAHintBallsFlyThrough) {
    engine::ScopedLogCapture log;
    engine::GameObject& tutorial = Spawn("prefabs/Tutorial");
    engine::GameObject* preview = Part(tutorial, "PreviewWall");
    ASSERT_NE(preview, nullptr);
    Wall& wall = *preview->GetComponent<Wall>();
    Step();  // the line starts disarmed, its hint hidden
    auto showPreview = [&](float endX) {
        preview->SetActive(false);
        wall.ChangeSize({-1.2f, 0, 0}, {endX, 0, 0});
        preview->SetActive(true);
        Step(2);
    };
    // The hint shown again across the whole line (after a missed stroke) stops no ball.
    showPreview(1.2f);
    Ball& ball = Shoot({0, -1.5f}, 0);
    Step(60);
    EXPECT_GT(ball.GetTransform().Position().y, 1.0f) << "the ball flew through the preview";
    // Each hint starts as a wall of no length and grows behind the hand: nothing to warn of.
    showPreview(-1.2f);
    EXPECT_FALSE(log.Contains("too small or empty to collide"));
}

TEST_F(ShippedStagePiecesTest, ThePenSitsAtTheFingerAndTiltsGently) {
    engine::GameObject& pen = Spawn("prefabs/Pen");
    engine::GameObject* tip = Part(pen, "Body/Tip");
    ASSERT_NE(tip, nullptr);
    // The corners of the play area are the farthest a finger gets from the origin the pen
    // swings about.
    for (engine::Vec2 finger : {engine::Vec2{4.5f, 8}, engine::Vec2{-4.5f, -8}, engine::Vec2{0.5f, 0}}) {
        SCOPED_TRACE(::testing::Message() << "finger at " << finger.x << ", " << finger.y);
        pen.SetActive(false);
        pen.GetTransform().SetPosition({finger.x, finger.y, -1});
        pen.SetActive(true);
        float farthest = 0, steepest = 0;
        for (int frame = 0; frame < 240; ++frame) {  // four seconds of a stroke
            m_Runtime->Frame(1.0 / 60.0);
            const engine::Vec3 point = tip->GetTransform().TransformPoint({0, -0.14f, 0});
            farthest = std::max(farthest, (point.XY() - finger).Length());
            const float tilt = pen.GetTransform().EulerAngles().z - PenAnimation::REST_ANGLE;
            steepest = std::max(steepest, std::fabs(std::remainder(tilt, 360.0f)));
            // The drawing manager puts the pen back under the finger at every stroke update.
            pen.GetTransform().SetPosition({finger.x, finger.y, -1});
        }
        EXPECT_LT(farthest, 0.1f) << "the pen's point stays at the finger";
        EXPECT_LT(steepest, 12.0f) << "the pen tilts, it does not spin";
        EXPECT_GT(steepest, 2.0f) << "the pen still moves";
    }
}

// A ball is caught when it hangs still on the hazard: its logic and contact shape off, its body
// kinematic, and the hazard's `holder` its parent.
bool IsCaughtBy(Ball& ball, const engine::GameObject& holder) {
    return !ball.IsEnabled() && ball.collider && !ball.collider->IsEnabled() &&
           ball.GetRigidBody()->IsKinematic() && ball.GetTransform().Parent() == &holder.GetTransform();
}

TEST_F(ShippedStagePiecesTest, EveryShippedHazardCatchesABallFiredAtItsSpikes) {
    struct Row {
        const char* name;
        const char* prefab;
        bool round;          // for prefabs/Thorn: the kind the stage chooses
        float thornDegrees;  // the hazard's turn, as a stage places it
        engine::Vec2 from;   // where the ball starts, the hazard at the origin
        float shotDegrees;   // the ball's flight: its up direction turned by this
    };
    const Row rows[] = {
        {"flat thorn, spikes up, ball from above", "prefabs/Thorn", false, -90, {0, 2}, 180},
        {"flat thorn, spikes left, ball from the left", "prefabs/Thorn", false, 0, {-2, 0}, -90},
        {"flat thorn, at a slant", "prefabs/Thorn", false, -60, {-1, 1.732f}, -150},
        {"round thorn, ball from below", "prefabs/Thorn", true, 0, {0, -2}, 0},
        {"round thorn, ball from the right", "prefabs/Thorn", true, 0, {2, 0}, 90},
        {"a moving thorn's round thorn", "prefabs/ThornRound", true, 0, {0, -2}, 0},
        {"spiked ball, ball from above", "prefabs/ThronBall", true, 0, {0, 2}, 180},
        {"spiked ball, ball from the left", "prefabs/ThronBall", true, 0, {-2, 0}, -90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::GameObject& hazard = Spawn(row.prefab, {0, 0}, row.thornDegrees);
        if (Thorn* thorn = hazard.GetComponent<Thorn>()) thorn->m_IsRound = row.round;
        engine::GameObject* holder = &hazard;
        if (ThronBall* spiked = hazard.GetComponent<ThronBall>()) {
            // Held still, so that the ball's aim does not depend on the roll.
            spiked->m_MoveSpeed = 0;
            holder = spiked->m_SkinRoot.Get();
        }
        ASSERT_NE(holder, nullptr);
        Ball& ball = Shoot(row.from, row.shotDegrees);
        bool caught = false;
        for (int frame = 0; frame < 100 && !caught; ++frame) {
            Step();
            caught = IsCaughtBy(ball, *holder);
        }
        EXPECT_TRUE(caught) << "the ball is at " << ball.GetTransform().Position().x << ", "
                            << ball.GetTransform().Position().y;
        EXPECT_LT(ball.GetTransform().Position().XY().Length(), 1.0f) << "caught at the spikes, not beyond";
        Scene().Destroy(hazard);
        Scene().Destroy(ball.GetGameObject());
        Step();
    }
}

TEST_F(ShippedStagePiecesTest, AFlatThornsBackIsSolidAndCatchesNothing) {
    engine::GameObject& hazard = Spawn("prefabs/Thorn", {0, 0}, -90);  // spikes up
    Ball& ball = Shoot({0, -2}, 0);                                    // into its back
    float highest = -2;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_FALSE(IsCaughtBy(ball, hazard)) << "frame " << frame;
        highest = std::max(highest, ball.GetTransform().Position().y);
    }
    EXPECT_LT(highest, 0.0f) << "the ball never got past the thorn's back";
    EXPECT_LT(ball.GetRigidBody()->Velocity().y, 0.0f) << "it bounced back down";
}

TEST_F(ShippedStagePiecesTest, AMovingThornCarriesTheBallItCaught) {
    engine::GameObject& moving = Spawn("prefabs/ThornMove");
    engine::GameObject* thorn = moving.GetComponent<ThornMove>()->thorn.Get();
    ASSERT_NE(thorn, nullptr);
    Step();
    // Fired from just below where the thorn is, so that it cannot slide out of the way first.
    engine::Vec2 at = thorn->GetTransform().Position().XY();
    Ball& ball = Shoot(at + engine::Vec2{0, -0.9f}, 0);
    for (int frame = 0; frame < 30 && !IsCaughtBy(ball, *thorn); ++frame) Step();
    ASSERT_TRUE(IsCaughtBy(ball, *thorn));
    engine::Vec3 offset = ball.GetTransform().Position() - thorn->GetTransform().Position();
    engine::Vec3 caughtAt = ball.GetTransform().Position();
    Step(30);
    EXPECT_GT((ball.GetTransform().Position() - caughtAt).Length(), 0.1f) << "the ball moved on";
    EXPECT_NEAR((ball.GetTransform().Position() - thorn->GetTransform().Position()).Length(), offset.Length(),
                1e-3f)
        << "at the same distance from the thorn";
}

TEST_F(ShippedStagePiecesTest, ASpikedBallRollsOffAWallInsteadOfThroughIt) {
    engine::GameObject& wall = Spawn("prefabs/StageWall", {2, 0});
    wall.GetTransform().SetLocalScale({0.3f, 4, 1});
    engine::GameObject& spiked = Spawn("prefabs/ThronBall", {0, 0});
    ThronBall& rolling = *spiked.GetComponent<ThronBall>();
    rolling.move = {1, 0};
    float furthest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        furthest = std::max(furthest, spiked.GetTransform().Position().x);
    }
    EXPECT_LT(furthest, 2.0f) << "it stopped short of the wall's middle";
    EXPECT_LT(rolling.m_RigidBody->Velocity().x, 0.0f) << "and rolls back the other way";
}

}  // namespace
}  // namespace keldra
