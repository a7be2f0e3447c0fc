/*
 * Checks how a runtime turns real frame lengths into game time, fixed steps and timer callbacks.
 * Every test drives a fresh Runtime by hand through Frame and then reads counters filled by
 * components or callbacks, so the results do not depend on the speed of the machine. The expected
 * numbers rest on a fixed step of 0.02 s, at most 10 steps a frame and a longest frame of 0.2 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace keldra::engine {
namespace {

constexpr double FRAME = 1.0 / 60.0;

struct FixedCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST(TimeTest, FixedStepsPerRealSecondFollowTheTimeScale) {
    struct Case {
        float timeScale;
        int expectedSteps;  // in 60 frames of 1/60 s
    };
    // At scale 0.05 one real second is 0.05 s of game time: two steps of 0.02 s fit and 0.01 s is
    // left waiting. Real time still reaches 1.0 in all three cases.
    for (Case c : {Case{1.0f, 50}, Case{0.05f, 2}, Case{0.0f, 0}}) {
        Runtime runtime;
        auto& counter = runtime.GetScene().CreateObject("Counter").AddComponent<FixedCounter>();
        runtime.GetTime().SetTimeScale(c.timeScale);
        for (int i = 0; i < 60; ++i) runtime.Frame(FRAME);
        EXPECT_EQ(counter.steps, c.expectedSteps) << "time scale " << c.timeScale;
        EXPECT_NEAR(runtime.GetTime().RealTime(), 1.0, 1e-9);
        EXPECT_NEAR(runtime.GetTime().GameTime(), c.timeScale, 1e-6);
    }
}

TEST(TimeTest, DeltaTimeInsideFixedStepIsTheFixedStep) {
    struct Probe : Component {
        // The value -1 cannot be a real delta, so a callback that did not run fails the test.
        float fixedDelta = -1;
        float updateDelta = -1;
        void FixedUpdate() override { fixedDelta = GetTime().DeltaTime(); }
        void Update() override { updateDelta = GetTime().DeltaTime(); }
    };
    Runtime runtime;
    auto& probe = runtime.GetScene().CreateObject("Probe").AddComponent<Probe>();
    runtime.GetTime().SetTimeScale(0.5f);
    // 0.05 s at scale 0.5 is 0.025 s of game time, enough for one fixed step with 0.005 s left
    // over. DeltaTime therefore reads 0.02 inside FixedUpdate and 0.025 inside Update of the same
    // frame.
    runtime.Frame(0.05);
    EXPECT_FLOAT_EQ(probe.fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(probe.updateDelta, 0.025f);
}

TEST(TimeTest, LongStallIsClampedInsteadOfBurstingSteps) {
    Runtime runtime;
    auto& counter = runtime.GetScene().CreateObject("Counter").AddComponent<FixedCounter>();
    // The 5 s stall counts as 0.2 s, which is 10 steps instead of 250, and the real clock advances
    // by the clamped length too.
    runtime.Frame(5.0);
    EXPECT_EQ(counter.steps, 10);
    EXPECT_NEAR(runtime.GetTime().RealTime(), Time::MAXIMUM_DELTA_TIME, 1e-9);
}

TEST(TimeTest, FastTimeBeyondTheStepCapIsDroppedNotOwed) {
    // Time scale 3 in frames as long as they may be: 30 steps' worth each, 10 allowed.
    Runtime runtime;
    auto& counter = runtime.GetScene().CreateObject("Counter").AddComponent<FixedCounter>();
    runtime.GetTime().SetTimeScale(3.0f);
    for (int i = 0; i < 5; ++i) runtime.Frame(Time::MAXIMUM_DELTA_TIME);
    // Five frames of 10 steps make 50, while the game clock still moves the full 5 × 0.2 × 3 = 3
    // s. The two are allowed to drift apart here.
    EXPECT_EQ(counter.steps, 50);
    EXPECT_NEAR(runtime.GetTime().GameTime(), 3.0, 1e-6);
    // Back at normal speed a second of play is a second of physics, not a burst of catching up.
    counter.steps = 0;
    runtime.GetTime().SetTimeScale(1.0f);
    // Had the 100 dropped steps been owed, these frames would run more than 50.
    for (int i = 0; i < 60; ++i) runtime.Frame(FRAME);
    EXPECT_EQ(counter.steps, 50);
}

TEST(TimerTest, ScaledAndRealTimersUnderSlowMotionAndFreeze) {
    struct Case {
        float timeScale;
        TimeKind kind;
        int expectedFrame;  // frame on which a 0.5 s timer fires; -1: not within 600 frames
    };
    // A scaled 0.5 s timer at scale 0.05 needs 10 real seconds, which is exactly the 600th and
    // last frame tried. Real timers ignore the scale, so they fire on frame 30 even when the game
    // is frozen.
    const Case cases[] = {
        {1.0f, TimeKind::SCALED, 30}, {1.0f, TimeKind::REAL, 30},   {0.05f, TimeKind::SCALED, 600},
        {0.05f, TimeKind::REAL, 30},  {0.0f, TimeKind::SCALED, -1}, {0.0f, TimeKind::REAL, 30},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        GameObject& owner = runtime.GetScene().CreateObject("Owner");
        runtime.GetTime().SetTimeScale(c.timeScale);
        int firedOn = -1;
        int frame = 0;
        // The callback reads frame by reference at the moment it fires, which is why frame is
        // declared outside the loop.
        runtime.Timers().Start(owner, 0.5, c.kind, [&] { firedOn = frame; });
        for (frame = 1; frame <= 600 && firedOn < 0; ++frame) runtime.Frame(FRAME);
        EXPECT_EQ(firedOn, c.expectedFrame)
            << "scale " << c.timeScale << " kind " << static_cast<int>(c.kind);
    }
}

TEST(TimerTest, TimerIsDroppedWithItsOwnerAndCanBeCancelled) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    GameObject& owner = scene.CreateObject("Owner");
    GameObject& other = scene.CreateObject("Other");
    // The callbacks add 1, 10 and 100, so the sum tells which timers fired and how often.
    int fired = 0;
    runtime.Timers().Start(owner, 0.1, TimeKind::SCALED, [&] { ++fired; });
    TimerHandle cancelled = runtime.Timers().Start(other, 0.1, TimeKind::SCALED, [&] { fired += 10; });
    TimerHandle kept = runtime.Timers().Start(other, 0.1, TimeKind::SCALED, [&] { fired += 100; });
    scene.Destroy(owner);
    cancelled.Cancel();
    EXPECT_TRUE(kept.IsPending());
    // A 0.1 s timer is due around frame 6. Running 12 frames also shows that the kept timer does
    // not fire a second time.
    for (int i = 0; i < 12; ++i) runtime.Frame(FRAME);
    EXPECT_EQ(fired, 100);
    EXPECT_FALSE(kept.IsPending());
}

TEST(TimerTest, EveryFrameCallbackRunsUntilCancelled) {
    Runtime runtime;
    GameObject& owner = runtime.GetScene().CreateObject("Owner");
    int calls = 0;
    TimerHandle handle = runtime.Timers().EveryFrame(owner, [&] { ++calls; });
    for (int i = 0; i < 3; ++i) runtime.Frame(FRAME);
    handle.Cancel();
    runtime.Frame(FRAME);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace keldra::engine
