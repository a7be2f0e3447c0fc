/*
 * Runs the spring that shoots the balls, frame by frame, against a pool created by BallManager. A
 * spring gets the pool through SetBall, is armed by StartShot and shoots from HoldStart on;
 * HoldEnd stops it, unless a goal has been reached with autoBall set. Shots are read from
 * GetBallCounter: a drop marks a shot, and the gaps between drops give the firing rate. Requests
 * to restart arrive through a UI callback that the fixture counts. Spring::hold and
 * Spring::autoBall are static, so springs share them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/stage/StageObjectFixture.h"

namespace keldra {
namespace {

using engine::Vec3;

class SpringTest : public testing::StageObjectFixture {
protected:
    SpringTest() {
        auto& managers = Scene().CreateObject("StageManagers");
        managers.AddComponent<AssetManager>().m_BallTemplate = Load("prefabs/Ball");
        m_Pool = managers.AddComponent<BallManager>().CreateBalls();
        UiInGameCallbacks::retryAnimate = [this] { ++m_RetryRequests; };
    }

    // A spring at `position`, turned by `degrees`, holding the pool.
    Spring& MakeSpring(Vec3 position = {0, -6, 0}, float degrees = 0) {
        engine::GameObject& object = Instantiate("prefabs/Spring", position);
        object.GetTransform().SetEulerAngles({0, 0, degrees});
        Spring& spring = *object.GetComponent<Spring>();
        // The spring works on the balls that m_Pool refers to, so a test can look at a ball by its
        // slot before and after the shot.
        spring.SetBall(m_Pool);
        return spring;
    }

    // Frames (from now) in which a ball left the spring, over `frames` frames.
    std::vector<int> ShotFrames(Spring& spring, int frames) {
        std::vector<int> shots;
        for (int frame = 1; frame <= frames; ++frame) {
            // The counter is compared around a single step, so the frame number is exact; two
            // shots in one frame would be noted once.
            int counter = spring.GetBallCounter();
            Step();
            if (spring.GetBallCounter() != counter) shots.push_back(frame);
        }
        return shots;
    }
    std::vector<int> ShotFramesWhileHeld(Spring& spring, int frames) {
        spring.HoldStart();
        return ShotFrames(spring, frames);
    }

    static std::vector<int> Waits(const std::vector<int>& shots) {
        std::vector<int> waits;
        // Starting at 1 makes no shot or one shot give an empty list, and leaves the time before
        // the first shot out of the result.
        for (size_t i = 1; i < shots.size(); ++i) waits.push_back(shots[i] - shots[i - 1]);
        return waits;
    }

    std::vector<engine::Ref<Ball>> m_Pool;
    int m_RetryRequests = 0;
};

TEST_F(SpringTest, ThePoolWaitsAtTheMuzzleUntilTheLevelStarts) {
    // Moved and turned, so that balls left at the origin or upright would fail the checks below.
    Spring& spring = MakeSpring({1, -5, 0}, 30);
    engine::Transform& muzzle = spring.m_SetPlayerTransform->GetTransform();

    EXPECT_EQ(Spring::nowSpringPosition.Get(), &spring);
    Ball& first = *m_Pool[0];
    EXPECT_TRUE(first.GetGameObject().ActiveSelf()) << "ball 0 is shown in the spring";
    EXPECT_EQ(first.GetTransform().Parent(), &muzzle);
    EXPECT_EQ(first.GetTransform().LocalScale(), (Vec3{0.3f, 0.3f, 0.3f}));
    for (size_t slot = 1; slot < m_Pool.size(); ++slot) {
        engine::Transform& ball = m_Pool[slot]->GetTransform();
        EXPECT_FALSE(ball.GetGameObject().ActiveSelf()) << slot;
        EXPECT_EQ(ball.Parent(), &m_BallParent->GetTransform()) << "balls live under the ball parent";
        EXPECT_NEAR((ball.Position() - muzzle.Position()).Length(), 0, 1e-5f) << slot;
        EXPECT_NEAR(ball.EulerAngles().z, 30, 1e-3f) << "facing the spring's way";
    }
    EXPECT_EQ(spring.count->m_Text, "30");
    EXPECT_FALSE(spring.human->ActiveSelf());
    EXPECT_FALSE(spring.HasAlreadyShot());

    int releases = 0;
    spring.m_OnReleaseBall.Add([&releases] { ++releases; });
    Step(10);
    EXPECT_EQ(spring.GetBallCounter(), 30) << "nothing is shot before the level starts";
    spring.StartShot();
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(spring.HasAlreadyShot() && spring.IsStarted());
    EXPECT_TRUE(spring.m_Animator->GetBool("ManyBall"));
    Step(10);
    EXPECT_EQ(spring.GetBallCounter(), 30) << "armed, but the control is not held";

    spring.GetTransform()
        .Find("Body")
        ->GetGameObject()
        .GetComponent<SpringAnimationReciever>()
        ->ShotBallAnimation();
    EXPECT_EQ(releases, 2) << "the animation's release event arms it too";
}

TEST_F(SpringTest, HoldingShootsThirtyBallsEverFasterThenPointsAtRestart) {
    Spring& spring = MakeSpring();
    spring.StartShot();
    // Drops the sounds collected so far, so the later check sees those of the 30 shots alone.
    TakeSounds();
    std::vector<int> shots = ShotFramesWhileHeld(spring, 400);

    ASSERT_EQ(shots.size(), 30u);
    EXPECT_EQ(shots.front(), 1) << "the first shot goes in the first step after the press";
    // Frames of 0.02 s between shot k and k + 1: 2 / (10 + min(8, k / 1.5)) seconds rounded up to
    // whole steps: 0.1875 s is ten steps, 2 / 18 s is six. At k = 10 the wait is 0.12 s, six
    // steps exactly, and a shot needs the clock to have gone below it, so it takes seven.
    const std::vector<int> expected = {10, 9, 9, 8, 8, 8, 7, 7, 7, 7, 6, 6, 6, 6, 6,
                                       6,  6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    EXPECT_EQ(Waits(shots), expected);
    EXPECT_EQ(spring.GetBallCounter(), 0);
    EXPECT_EQ(spring.count->m_Text, "0");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>(30, "se_po"));
    EXPECT_TRUE(spring.m_Animator->IsInState("Shooting")) << "every shot fires \"Start\"";

    // Every later attempt, at the fastest rate, only points at the restart button.
    int attemptsAfterTheLast = (400 - shots.back()) / 6;
    // The waits add up to 194, so the last shot is at frame 195 and 205 / 6 = 34 attempts follow.
    // They use 204 of the 205 frames, so the next 12 frames bring exactly two more.
    EXPECT_EQ(m_RetryRequests, attemptsAfterTheLast);
    Step(12);
    EXPECT_EQ(m_RetryRequests, attemptsAfterTheLast + 2);
    EXPECT_EQ(spring.GetBallCounter(), 0) << "the counter stops at zero";
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(SpringTest, ShotBallsFlyAlongTheSpringAtTheCruisingSpeed) {
    Spring& spring = MakeSpring({0, -6, 0}, -45);
    spring.StartShot();
    ShotFramesWhileHeld(spring, 1);
    Ball& shot = *m_Pool[0];
    EXPECT_EQ(shot.GetTransform().Parent(), &m_BallParent->GetTransform()) << "free of the spring";
    EXPECT_EQ(shot.GetTransform().LocalScale(), (Vec3{0.3f, 0.3f, 0.3f}));
    // Up turned by -45 degrees points along (0.7071, 0.7071), so 4.8 splits into 3.394 each way.
    EXPECT_NEAR(VelocityOf(shot).x, 4.8f * 0.7071068f, 1e-4f);
    EXPECT_NEAR(VelocityOf(shot).y, 4.8f * 0.7071068f, 1e-4f);
    EXPECT_EQ(spring.GetBallIndex(), 1);
}

TEST_F(SpringTest, EachQuickPressShootsOneBallAtOnce) {
    Spring& spring = MakeSpring();
    spring.StartShot();
    for (int press = 1; press <= 3; ++press) {
        spring.HoldStart();
        EXPECT_TRUE(Spring::hold);
        Step();
        spring.HoldEnd();
        EXPECT_FALSE(Spring::hold);
        EXPECT_EQ(spring.GetBallCounter(), 30 - press) << "press " << press;
        // Thirty frames are three times the longest wait of ten, so a shot still pending after the
        // release would show.
        Step(30);
        EXPECT_EQ(spring.GetBallCounter(), 30 - press) << "nothing while released";
    }
}

TEST_F(SpringTest, PressingHidesTheShootHint) {
    std::vector<bool> hints;
    UiInGameCallbacks::tutorialOnOff = [&hints](bool on) { hints.push_back(on); };
    Spring& spring = MakeSpring();
    spring.HoldStart();
    EXPECT_EQ(hints, std::vector<bool>{false});
}

TEST_F(SpringTest, SlowMotionSlowsTheShotsByTheTimeScale) {
    Spring& spring = MakeSpring();
    spring.StartShot();
    m_Runtime->GetTime().SetTimeScale(0.05f);
    // At scale 0.05 a fixed step of 0.02 s takes 0.4 s of frames, so 450 frames hold 22 steps:
    // enough for the first shot and the second ten steps later.
    std::vector<int> shots = ShotFramesWhileHeld(spring, 450);
    ASSERT_GE(shots.size(), 2u);
    // Ten fixed steps of game time between the first two shots; one comes every 20 frames.
    EXPECT_NEAR(shots[1] - shots[0], 200, 1);
}

TEST_F(SpringTest, AfterAGoalTheShotsStopWithTheControlUnlessBallsAreAutomatic) {
    struct Row {
        bool autoBall;
        int shotsAfterRelease;
    };
    for (const Row row : {Row{false, 0}, Row{true, 28}}) {
        Spring::autoBall = row.autoBall;
        Spring& spring = MakeSpring();
        spring.StartShot();
        ShotFramesWhileHeld(spring, 15);
        // Shots fall at frames 1 and 11 and the third is due at 20, so 15 frames leave 30 - 2.
        ASSERT_EQ(spring.GetBallCounter(), 28);
        spring.Goal();
        spring.HoldEnd();
        m_RetryRequests = 0;
        // Even at ten frames a shot, 28 balls need just 280 frames, so the automatic row empties
        // the spring and the retry check covers an empty one.
        Step(400);
        EXPECT_EQ(28 - spring.GetBallCounter(), row.shotsAfterRelease) << "autoBall " << row.autoBall;
        EXPECT_EQ(m_RetryRequests, 0) << "after a goal an empty spring asks for nothing";
        Scene().Destroy(spring.GetGameObject());
        // The next row starts with a new spring and a new pool, untouched by the shots of this
        // one.
        m_Pool = BallManager::GetInstance()->CreateBalls();
    }
}

TEST_F(SpringTest, AfterAGoalAHeldControlShootsAtTheFastestRate) {
    Spring& spring = MakeSpring();
    spring.StartShot();
    ShotFramesWhileHeld(spring, 1);
    spring.Goal();
    // In the rate formula above, 30 in place of k gives min(8, 20) = 8, the cap, hence 2 / 18 s.
    EXPECT_EQ(spring.GetHoldingTime(), 30);
    // Waits leaves out the time up to the first shot in this list, part of which may lie before
    // the goal.
    std::vector<int> waits = Waits(ShotFrames(spring, 40));
    ASSERT_GE(waits.size(), 5u);
    EXPECT_EQ(waits, std::vector<int>(waits.size(), 6)) << "2 / 18 s, six steps, from the goal on";
}

TEST_F(SpringTest, BallsLostOffScreenLeaveTheOthersToBeShot) {
    UseCamera();
    Spring& spring = MakeSpring({0, 7, 0});
    spring.StartShot();
    spring.HoldStart();
    ASSERT_NE(StepUntil([&] { return m_Pool[0]->IsDead(); }, 100), -1) << "the first ball leaves the top";
    // Read after ball 0 has died, so a drop from here on is a shot made after the loss.
    int left = spring.GetBallCounter();
    Step(60);
    EXPECT_LT(spring.GetBallCounter(), left) << "shooting goes on";
    EXPECT_EQ(m_RetryRequests, 0);
}

TEST_F(SpringTest, MoreShotsThanBallsTakeBackTheFirstBallInFlight) {
    Spring& spring = MakeSpring();
    spring.ballCounter = 60;
    spring.StartShot();
    spring.HoldStart();
    // 60 - 10 = 50 shots go through the pool once, which brings the index back to slot 0.
    ASSERT_NE(StepUntil([&] { return spring.GetBallCounter() == 10; }, 1000), -1) << "fifty shots";
    Ball& first = *m_Pool[0];
    engine::Transform& muzzle = spring.m_SetPlayerTransform->GetTransform();
    EXPECT_GT((first.GetTransform().Position() - muzzle.Position()).Length(), 5) << "ball 0 is far away";
    EXPECT_EQ(spring.GetBallIndex(), 0);
    // The distance check needs the very step of the shot: at 4.8 units a second a ball covers
    // 0.096 in 0.02 s, just under the limit of 0.1.
    ASSERT_NE(StepUntil([&] { return spring.GetBallCounter() == 9; }, 10), -1);
    EXPECT_LT((first.GetTransform().Position() - muzzle.Position()).Length(), 0.1f)
        << "shot 51 is ball 0 again, fresh from the muzzle";
    EXPECT_EQ(spring.GetBallIndex(), 1);
}

}  // namespace
}  // namespace keldra
