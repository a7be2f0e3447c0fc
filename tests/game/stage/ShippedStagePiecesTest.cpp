// The shipped stage pieces do what the game's rules say, as their content files make them: a
// goal struck by a ball sounds and moves, the background changes colour per block of levels,
// boss goals show their key, and the pen cursor stays at the finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "game/stage/PenAnimation.h"
#include "game/stage/StageVisuals.h"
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

}  // namespace
}  // namespace keldra
