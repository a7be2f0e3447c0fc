/*
 * Drives StageManager through clearing, restarting and sliding between stages, and counts the
 * events it raises. Levels come from list files in the test's content folder, which the
 * AssetManager template names. A test starts with InitializeStage, then presses goals or requests
 * a change, and steps frames so that slides and destruction can run. Weak references taken
 * beforehand show whether an old stage is really gone.
 */
#include <gtest/gtest.h>

#include "game/stage/StageManager.h"
#include "game/stage/StageObjectFixture.h"

namespace keldra {
namespace {

// Stages made of the fixture's spring and goals, in lists the catalogue maps levels to.
class StageManagerTest : public testing::StageObjectFixture {
protected:
    StageManagerTest() {
        const char* stage =
            R"({"name": "Stage", "components": [{"type": "StageInstance", "fields": {"m_TutorialLevel": 3}}],
            "children": [{"template": "prefabs/Spring", "name": "Spring", "position": [0, -6]},
                         {"template": "prefabs/Goal", "name": "GoalA", "position": [-2, 5]},
                         {"template": "prefabs/Goal", "name": "GoalB", "position": [2, 5]}]})";
        // The three stages have the same content, so differences between indices in the tests come
        // from StageManager and not from the stage files.
        for (int i = 0; i < 3; ++i) m_Content.Write("stages/S" + std::to_string(i) + ".json", stage);
        m_Content.Write("stages/lists/First.json",
                        R"({"m_StageList": ["stages/S0", "stages/S1", "stages/S2"]})");
        m_Content.Write("stages/lists/Boss.json", R"({"m_StageList": ["stages/S0"]})");
        m_Content.Write("prefabs/Assets.json", R"({"name": "Assets", "components": [{"type": "AssetManager",
            "fields": {"m_StageListSetup": "stages/lists/First", "m_BossStageListSetup": "stages/lists/Boss",
                       "m_BallTemplate": "prefabs/Ball"}}]})");
        // The lists and stage files are written by now, so the names in the AssetManager's fields
        // can be resolved from here on.
        Instantiate("prefabs/Assets");
        StartRecord(1);
        engine::GameObject& managers = Scene().CreateObject("StageManagers");
        managers.AddComponent<BallManager>();
        m_Stages = &managers.AddComponent<StageManager>();
        m_Stages->m_OnGoalStage.Add([this] { ++m_Cleared; });
        m_Stages->m_OnChangeStage.Add([this] { ++m_Changes; });
    }
    // Runs before the base destructor, so the manager goes while the runtime and the other
    // singletons are still there.
    ~StageManagerTest() override { StageManager::DestroyInstance(); }

    // The name must be that of a child of the stage that has a Goal, as the result is dereferenced
    // unchecked.
    Goal& GoalOf(StageInstance& stage, const char* name) {
        return *stage.GetTransform().Find(name)->GetGameObject().GetComponent<Goal>();
    }
    // Reports the hit directly instead of flying a ball, so the result does not depend on physics.
    // The frame afterwards lets the goal's follow-up work run.
    void Press(Goal& goal) {
        goal.OnCollisionBall();
        Step();
    }

    StageManager* m_Stages = nullptr;
    int m_Cleared = 0;
    int m_Changes = 0;
};

TEST_F(StageManagerTest, WhicheverGoalCompletesFirstClearsTheStageOnce) {
    m_Stages->InitializeStage(0);
    StageInstance& stage = *m_Stages->GetCurrentStage();
    // The stage holds two goals but needs only one, which is why pressing GoalB alone clears it.
    EXPECT_EQ(m_Stages->GetRemainingGoals(), 1);
    Press(GoalOf(stage, "GoalB"));
    EXPECT_EQ(m_Cleared, 1);
    Press(GoalOf(stage, "GoalA"));
    EXPECT_EQ(m_Cleared, 1) << "the second completion neither clears again nor raises the event";
}

TEST_F(StageManagerTest, RestartGivesAFreshStageWithBallsAtTheSpring) {
    m_Stages->InitializeStage(0);
    engine::Ref<StageInstance> first(m_Stages->GetCurrentStage());
    Press(GoalOf(*first, "GoalA"));
    m_Stages->InitializeStage(0);
    Step();
    EXPECT_FALSE(first) << "the old copy is gone";
    StageInstance& fresh = *m_Stages->GetCurrentStage();
    EXPECT_EQ(m_Stages->GetRemainingGoals(), 1);
    ASSERT_NE(fresh.GetSpring(), nullptr);
    EXPECT_FALSE(fresh.GetSpring()->HasAlreadyShot());
    // A pool left over from the first copy would push the count above 50.
    EXPECT_EQ(Scene().FindObjectsOfType<Ball>(true).size(), 50u) << "one fresh pool";
}

TEST_F(StageManagerTest, StagesSlideInOverSixTenthsOfGameTime) {
    struct Row {
        int index;
        float expectedDistance;
        float timeScale;
        int expectedFrames;  // of 0.02 s real time
    };
    // The slide lasts 0.6 s of game time: at scale 1 a frame adds 0.02 s, giving 30 frames, and at
    // scale 0.5 it adds 0.01 s, giving 60. Index 2 starts 7 units away instead of 10, and its
    // direction is left unchecked.
    const Row rows[] = {{1, 10, 1, 30}, {2, 7, 1, 30}, {1, 10, 0.5f, 60}};
    for (const Row& row : rows) {
        m_Stages->InitializeStage(0);
        m_Runtime->GetTime().SetTimeScale(row.timeScale);
        engine::Ref<StageInstance> leaving(m_Stages->GetCurrentStage());
        m_Stages->RequestStageChange(row.index);
        StageInstance& next = *m_Stages->GetNextStage();
        engine::Vec3 start = next.GetTransform().Position();
        EXPECT_NEAR(start.Length(), row.expectedDistance, 1e-4f) << "index " << row.index;
        if (row.index < 2) {
            EXPECT_NEAR(start.x, 10, 1e-4f);
        }
        int changesBefore = m_Changes;
        // If the change never comes within 200 frames this is -1, which fails the comparison
        // below.
        int frames = StepUntil([&] { return m_Changes > changesBefore; }, 200);
        EXPECT_NEAR(frames, row.expectedFrames, 1) << "index " << row.index << " scale " << row.timeScale;
        Step();
        EXPECT_FALSE(leaving) << "the old stage goes when the slide ends";
        EXPECT_EQ(m_Stages->GetCurrentStage(), &next);
        EXPECT_NEAR(next.GetTransform().Position().Length(), 0, 1e-3f);
        // The rows share one runtime, so the scale must go back to 1 before the next one.
        m_Runtime->GetTime().SetTimeScale(1);
    }
}

TEST_F(StageManagerTest, ARestartDuringASlidePlaysTheFreshStageWithItsBalls) {
    // Frames of 0.02 s into the 0.6 s slide when the restart comes; 30 is the frame it ends.
    for (int framesIntoSlide : {0, 1, 15, 29, 31}) {
        SCOPED_TRACE(framesIntoSlide);
        m_Stages->InitializeStage(0);
        engine::Ref<StageInstance> leaving(m_Stages->GetCurrentStage());
        m_Stages->RequestStageChange(1);
        engine::Ref<StageInstance> arriving(m_Stages->GetNextStage());
        Step(framesIntoSlide);
        // Counted after the partial slide: with 31 frames the slide's own change has already been
        // raised and must not be blamed on the restart.
        int changesBefore = m_Changes;
        m_Stages->InitializeStage(1);
        engine::Ref<StageInstance> fresh(m_Stages->GetCurrentStage());
        // Longer than the 30 frames of a whole slide, so a slide that survived the restart would
        // finish here and show itself by raising the event or moving a stage.
        Step(40);
        EXPECT_EQ(m_Changes, changesBefore) << "a restart is no stage change";
        EXPECT_FALSE(leaving);
        EXPECT_FALSE(arriving);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(m_Stages->GetCurrentStage(), fresh.Get()) << "the fresh copy stays current";
        EXPECT_FALSE(m_Stages->IsChangingStage());
        EXPECT_NEAR(fresh->GetTransform().Position().Length(), 0, 1e-4f) << "where its template puts it";
        ASSERT_NE(fresh->GetSpring(), nullptr);
        const auto& balls = fresh->GetSpring()->GetBalls();
        ASSERT_EQ(balls.size(), 50u);
        for (const auto& ball : balls) EXPECT_TRUE(ball) << "the spring's pool is alive";
        EXPECT_TRUE(balls[0]->GetGameObject().ActiveInHierarchy()) << "ball 0 waits in the spring";
    }
}

TEST_F(StageManagerTest, TutorialLevelIsAskedOfTheStage) {
    m_Stages->InitializeStage(0);
    StageInstance& stage = *m_Stages->GetCurrentStage();
    // The record is at level 1 while the template's tutorial level is 3, so the answer follows the
    // argument and not the player's current level.
    EXPECT_TRUE(stage.IsTutorial(3));
    EXPECT_FALSE(stage.IsTutorial(1));
}

}  // namespace
}  // namespace keldra
