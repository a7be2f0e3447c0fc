#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/player/UserDataManager.h"
#include "game/stage/Spring.h"
#include "game/stage/StageObjectLinks.h"
#include "game/stage/Tutorial.h"
#include "game/stage/TutorialManager.h"
#include "tests/game/stage/DrawingFixture.h"

namespace keldra {
namespace {

using engine::Vec2;
using engine::Vec3;
using Channel = SlowManager::E_SLOW_CHANNEL;

TEST(TutorialJudgeTest, StrokesAreJudgedByDistanceToTheReferenceAndByDirection) {
    // The line runs along x from (-2, 0) to (2, 0); its reference point is the origin.
    const Vec2 lineStart{-2, 0}, lineEnd{2, 0}, reference{0, 0};
    const float tan14 = std::tan(14 * engine::DEG_TO_RAD), tan16 = std::tan(16 * engine::DEG_TO_RAD);
    struct Row {
        const char* what;
        Vec2 start, end;
        bool accepted;
    };
    const Row rows[] = {
        {"on the line", {-2, 0}, {2, 0}, true},
        {"parallel 0.9 away", {-2, 0.9f}, {2, 0.9f}, true},
        {"parallel 1.5 away", {-2, 1.5f}, {2, 1.5f}, false},
        {"14 degrees through the reference", {-1, -tan14}, {1, tan14}, true},
        {"16 degrees through the reference", {-1, -tan16}, {1, tan16}, false},
        {"drawn end to start", {2, 0}, {-2, 0}, false},
        {"short, stopping 0.8 before the reference", {-3, 0}, {-0.8f, 0}, true},
        {"short, stopping 1.2 before the reference", {-3, 0}, {-1.2f, 0}, false},
        {"a tap on the reference", {0.3f, 0.3f}, {0.3f, 0.3f}, true},
        {"a tap 1.5 away", {0, 1.5f}, {0, 1.5f}, false},
        {"steep but crossing right at the reference", {-0.1f, -3}, {0.1f, 3}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TutorialManager::JudgeStroke(lineStart, lineEnd, reference, row.start, row.end),
                  row.accepted)
            << row.what;
    }
    // A line without a direction is judged by the distance alone as well.
    EXPECT_TRUE(TutorialManager::JudgeStroke({1, 1}, {1, 1}, reference, {-1, -1}, {1, -1}));
}

TEST(TutorialJudgeTest, NearestPointOnASegmentIsClampedToItsEnds) {
    struct Row {
        Vec2 start, end, point;
        bool isSegment;
        Vec2 nearest;
    };
    const Row rows[] = {
        {{0, 0}, {4, 0}, {1, 3}, true, {1, 0}}, {{0, 0}, {4, 0}, {-2, 1}, true, {0, 0}},
        {{0, 0}, {4, 0}, {6, 1}, true, {4, 0}}, {{0, 0}, {4, 0}, {6, 1}, false, {6, 0}},
        {{2, 2}, {2, 2}, {5, 5}, true, {2, 2}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TutorialManager::NearestPointOnLine(row.start, row.end, row.point, row.isSegment),
                  row.nearest);
    }
    EXPECT_FLOAT_EQ(TutorialManager::LineToPointDistance({0, 0}, {4, 0}, {7, 4}, true), 5);
}

// Two tutorial lines across the drawable surface, a ball and a stage set up the way the stage
// instance and the stage manager do it in hold mode.
constexpr const char* TUTORIAL_STAGE = R"({"name": "Stage", "children": [
    {"name": "Line1", "position": [0, 2], "components": [
        {"type": "Tutorial", "fields": {"m_Hand": "Line1/Hand", "m_Wall": "Line1/Preview",
                                        "m_StartTransform": "Line1/Start", "m_EndTransform": "Line1/End"}},
        {"type": "BoxCollider2D", "fields": {"m_Size": [0.6, 0.6], "m_IsTrigger": true}}],
     "children": [{"name": "Start", "position": [-1.5, 0]}, {"name": "End", "position": [1.5, 0]},
                  {"name": "Hand"},
                  {"name": "Preview", "components": [{"type": "Wall", "fields": {"isTutorial": true}}]}]},
    {"name": "Line2", "position": [0, -2], "components": [
        {"type": "Tutorial", "fields": {"m_Hand": "Line2/Hand", "m_Wall": "Line2/Preview",
                                        "m_StartTransform": "Line2/Start", "m_EndTransform": "Line2/End"}},
        {"type": "BoxCollider2D", "fields": {"m_Size": [0.6, 0.6], "m_IsTrigger": true}}],
     "children": [{"name": "Start", "position": [1, -1]}, {"name": "End", "position": [-1, 1]},
                  {"name": "Hand"},
                  {"name": "Preview", "components": [{"type": "Wall", "fields": {"isTutorial": true}}]}]}]})";

class TutorialTest : public testing::DrawingFixture {
protected:
    void SetUp() override {
        BuildStage();
        engine::GameObject& stage = engine::Instantiate(GetScene(), *Parse(TUTORIAL_STAGE));
        m_Lines = stage.GetComponentsInChildren<Tutorial>();
        ASSERT_EQ(m_Lines.size(), 2u);
        // What the stage instance does when the stage is made: every line stopped, the first
        // one's hint started.
        for (Tutorial* line : m_Lines) line->StopTutorial();
        m_Lines[0]->StartTutoarial();
        m_Ball = &GetScene().CreateObject("Ball");
        m_Ball->SetTag("Player");
        m_Ball->GetTransform().SetPosition({0, 5, 0});
        m_Ball->AddComponent<engine::Rigidbody2D>().m_GravityScale = 0;
        m_Ball->AddComponent<engine::CircleCollider2D>().m_Radius = 0.1f;
        Step();
    }

    // Play starting on the stage's tutorial level, then the spring's release.
    void StartPlay(bool isTutorialLevel = true) {
        m_Tutorials->SetTutorial({m_Lines.begin(), m_Lines.end()}, isTutorialLevel);
        m_Draw->StartStage();
    }

    void BallTo(Vec3 position) {
        m_Ball->GetTransform().SetPosition(position);
        for (int i = 0; i < 3; ++i) Step();  // at least one fixed step
    }

    Vec3 HandOf(int line) const {
        return m_Lines[static_cast<size_t>(line)]->m_Hand->GetTransform().Position();
    }
    bool HintShown(int line) const { return m_Lines[static_cast<size_t>(line)]->m_Hand->ActiveSelf(); }

    static void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }

    std::vector<Tutorial*> m_Lines;
    engine::GameObject* m_Ball = nullptr;
};

TEST_F(TutorialTest, InHoldModeTheFirstHintPlaysFromTheStartWhileTheGameRuns) {
    StartPlay();
    EXPECT_TRUE(HintShown(0));
    EXPECT_TRUE(m_Lines[0]->IsActive());
    EXPECT_TRUE(m_Tutorials->IsActiveTutorial());
    EXPECT_FALSE(HintShown(1));
    EXPECT_FALSE(m_Lines[1]->IsActive());
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(TutorialTest, TheHintDrawsThePreviewAcrossTheLineThenWaitsAndRepeats) {
    m_Lines[0]->StopTutorial();
    m_Lines[0]->StartTutoarial();
    const Vec3 start{-1.5f, 2, 0}, end{1.5f, 2, 0};
    const Wall& preview = *m_Lines[0]->m_Wall;
    // Defaults: 2 s across, 1 s resting on the full line, then again. 60 frames a second.
    struct Row {
        int frames;  // since the hint started
        float fraction;
    };
    const Row rows[] = {{30, 0.25f}, {60, 0.5f}, {120, 1}, {150, 1}, {180, 1}, {200, 18 / 120.0f}};
    int played = 0;
    for (const Row& row : rows) {
        Steps(row.frames - played);
        played = row.frames;
        const Vec3 expected = start + (end - start) * row.fraction;
        // Within about two frames of hand travel: sums of frame times are not exact.
        ExpectNear(HandOf(0), expected, 0.06f);
        EXPECT_NEAR(preview.GetTransform().LocalScale().x, (expected - start).Length(), 0.06f) << row.frames;
    }
}

TEST_F(TutorialTest, ABallAtTheArmedLineFreezesTheGameUntilAMatchingStroke) {
    StartPlay();
    m_Input->SetIsActive(false);
    Steps(45);
    BallTo({0, 2, 0});
    EXPECT_FLOAT_EQ(Channel(Channel::TUTORIAL), 0);
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_TRUE(m_Input->IsActive()) << "the freeze turns drawing input on";
    ExpectNear(HandOf(0), {-1.5f + 3 * 3 / 120.0f, 2, 0}, 0.06f);  // the hint started over

    // Frozen, the hint keeps playing on real time.
    Steps(60);
    ExpectNear(HandOf(0), {-1.5f + 3 * 63 / 120.0f, 2, 0}, 0.06f);

    // A miss becomes an ordinary wall along the finger; the line stays armed and time frozen.
    Stroke({-1, -3, 0}, {1, -3, 0});
    ASSERT_EQ(m_Walls->GetWallList().size(), 1u);
    ExpectNear(m_Walls->GetWallList().back()->GetTransform().Position(), {0, -3, 0});
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_FLOAT_EQ(Channel(Channel::INPUT), 1) << "an armed line leaves the drawing slow-down alone";
    EXPECT_TRUE(m_Lines[0]->IsActive());

    // Near enough: the wall lands exactly on the line and time runs again.
    Stroke({-1.2f, 2.4f, 0}, {1.4f, 2.5f, 0});
    ASSERT_EQ(m_Walls->GetWallList().size(), 2u);
    const Wall& wall = *m_Walls->GetWallList().back();
    ExpectNear(wall.GetTransform().Position(), {0, 2, 0}, 1e-4f);
    EXPECT_NEAR(wall.GetTransform().LocalScale().x, 3, 1e-4f);
    EXPECT_FLOAT_EQ(Channel(Channel::TUTORIAL), 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_FALSE(m_Lines[0]->IsActive());
    EXPECT_FALSE(HintShown(0));
    EXPECT_EQ(m_Tutorials->GetCurrentTutorial(), m_Lines[1]);
}

TEST_F(TutorialTest, TheSecondLineWaitsForItsOwnBallAndTheLastOneEndsTutorialMode) {
    StartPlay();
    // A matching stroke counts before any ball has come.
    Stroke({-1.5f, 2, 0}, {1.5f, 2, 0});
    EXPECT_TRUE(m_Lines[1]->IsActive());
    EXPECT_FALSE(HintShown(1)) << "armed, but hidden until its ball comes";
    EXPECT_FLOAT_EQ(TimeScale(), 1);

    BallTo({0, -2, 0});
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_TRUE(HintShown(1));
    // Drawn along the line's own direction (from its start at the lower right).
    Stroke({1, -3, 0}, {-1, -1, 0});
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_FALSE(m_Tutorials->IsTutorial());
    EXPECT_TRUE(m_Input->IsActive());
    ASSERT_EQ(m_Walls->GetWallList().size(), 2u);
    ExpectNear(m_Walls->GetWallList().back()->GetTransform().Position(), {0, -2, 0}, 1e-4f);

    // Afterwards strokes are free: a stroke the second line would have refused is a wall as drawn.
    Stroke({1, 0, 0}, {-1, 0, 0});
    ASSERT_EQ(m_Walls->GetWallList().size(), 3u);
    ExpectNear(m_Walls->GetWallList().back()->GetTransform().Position(), {0, 0, 0}, 1e-3f);
}

TEST_F(TutorialTest, TriggersOfOtherObjectsAndDisarmedLinesAreIgnored) {
    StartPlay();
    m_Ball->SetTag("Untagged");
    BallTo({0, 2, 0});
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "not a ball";
    m_Ball->SetTag("Player");
    BallTo({0, -2, 0});
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "the second line is not armed yet";
    EXPECT_FALSE(HintShown(1));
}

TEST_F(TutorialTest, AStageOffItsTutorialLevelPlaysNormally) {
    // The stage instance stops every line when the level is not its tutorial level.
    for (Tutorial* line : m_Lines) line->StopTutorial();
    StartPlay(false);
    EXPECT_FALSE(m_Tutorials->IsActiveTutorial());
    BallTo({0, 2, 0});
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    Down({1, 0, 0});
    EXPECT_FLOAT_EQ(TimeScale(), DrawManager::SLOW_RATE);
    Move({-1, 0, 0});
    Up();
    ExpectNear(m_Walls->GetWallList().back()->GetTransform().Position(), {0, 0, 0}, 1e-3f);
}

TEST_F(TutorialTest, FinishingTheStageReleasesTheFreeze) {
    StartPlay();
    BallTo({0, 2, 0});
    ASSERT_FLOAT_EQ(TimeScale(), 0);
    Down({-1, 0, 0});
    m_Draw->FinishStage();
    EXPECT_FLOAT_EQ(Channel(Channel::TUTORIAL), 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_EQ(m_Walls->GetDrawingWall(), nullptr);
}

TEST_F(TutorialTest, TheFirstLevelsTutorialWallShowsTheHoldHintThatTheSpringHides) {
    // One hook serves both: the screen that assigns it sees the hint shown and hidden.
    std::vector<bool> shown;
    UiInGameCallbacks::tutorialOnOff = [&shown](bool show) { shown.push_back(show); };
    UserDataManager& player = GetScene().CreateObject("GameManager").AddComponent<UserDataManager>();
    StartPlay();
    Stroke({-1.5f, 2, 0}, {1.5f, 2, 0});
    EXPECT_EQ(shown, (std::vector<bool>{true}));
    Spring& spring = GetScene().CreateObject("Spring").AddComponent<Spring>();
    spring.HoldStart();
    spring.HoldEnd();
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    player.AddLevel();
    Stroke({1, -3, 0}, {-1, -1, 0});
    EXPECT_EQ(shown, (std::vector<bool>{true, false})) << "only on level 1";
    UserDataManager::DestroyInstance();
}

TEST_F(TutorialTest, ClearingTheWallsForgetsTheLines) {
    StartPlay();
    m_Walls->ClearWall();
    m_Tutorials->ToNextTutorial();
    EXPECT_FALSE(m_Tutorials->IsTutorial()) << "no lines left to arm";
    m_Tutorials->SetTutorial({}, true);
    m_Tutorials->StartTutorial();
    EXPECT_FALSE(m_Tutorials->DecideInput({-1, 0}, {1, 0})) << "nothing to match";
}

}  // namespace
}  // namespace keldra
