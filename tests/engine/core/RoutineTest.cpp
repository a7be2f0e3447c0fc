/*
 * Checks coroutine routines and delayed calls by name by stepping a Runtime 1/60 s at a time.
 * StartRoutine runs a routine up to its first wait, and later Frame calls resume it once the wait
 * is over. A routine belongs to the component that started it: deactivating or destroying that
 * component's object stops it, as does disposing its handle, while disabling the component does
 * not.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/Recorder.h"

namespace keldra::engine {
namespace {

constexpr double FRAME = 1.0 / 60.0;

struct Stepper : Component {
    std::vector<std::string> log;
    bool flag = false;

    Routine Frames() {
        log.push_back("begin");
        co_await WaitFrames{2};
        log.push_back("after two frames");
        co_await WaitSeconds{0.1};
        log.push_back("after 0.1 s game time");
        // The lambda captures this, so it reads the current value of flag whenever it is
        // evaluated, not the value at the time of the wait.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag seen");
    }
    Routine Inner() {
        log.push_back("inner begin");
        co_await WaitFrames{1};
        log.push_back("inner end");
    }
    Routine Outer() {
        log.push_back("outer begin");
        // Awaiting a Routine suspends this one until the inner one ends. Outer then goes on within
        // the same frame.
        co_await Inner();
        log.push_back("outer end");
    }
    // The coroutine keeps the reference across waits, so the caller's counter must live until the
    // routine has stopped.
    Routine Forever(int& counter) {
        for (;;) {
            ++counter;
            co_await WaitFrames{1};
        }
    }
    Routine RealWait(bool& done) {
        co_await WaitRealSeconds{0.1};
        done = true;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Runtime m_Runtime;
    // Its initializer uses m_Runtime, so it must be declared after it.
    Stepper& m_Stepper = m_Runtime.GetScene().CreateObject("Stepper").AddComponent<Stepper>();
};

TEST_F(RoutineTest, WaitsForFramesGameTimeAndConditions) {
    m_Stepper.StartRoutine(m_Stepper.Frames());
    EXPECT_EQ(m_Stepper.log, std::vector<std::string>{"begin"}) << "runs at once up to the first wait";
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Stepper.log.size(), 1u);
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Stepper.log.back(), "after two frames");
    // The 0.1 s wait starts in the frame that logged the last entry. Five more frames give 5/60 =
    // 0.083 s, which is too short.
    for (int i = 0; i < 5; ++i) m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Stepper.log.back(), "after two frames") << "0.1 s is six frames";
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Stepper.log.back(), "after 0.1 s game time");
    // The flag is still false, so this frame adds no entry.
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Stepper.log.size(), 3u);
    m_Stepper.flag = true;
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Stepper.log.back(), "flag seen");
    EXPECT_EQ(m_Runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    m_Stepper.StartRoutine(m_Stepper.Outer());
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Stepper.log,
              (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, DeactivationStopsForGoodButDisablingTheComponentDoesNot) {
    int counter = 0;
    m_Stepper.StartRoutine(m_Stepper.Forever(counter));
    m_Runtime.Frame(FRAME);
    // One count comes from StartRoutine itself and one from the Frame.
    EXPECT_EQ(counter, 2);
    m_Stepper.SetEnabled(false);
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(counter, 3) << "a disabled component's routines go on";
    m_Stepper.SetEnabled(true);

    // No frame runs between the two calls, so the stop has to come from the deactivation itself.
    m_Stepper.GetGameObject().SetActive(false);
    m_Stepper.GetGameObject().SetActive(true);
    for (int i = 0; i < 3; ++i) m_Runtime.Frame(FRAME);
    EXPECT_EQ(counter, 3) << "deactivation stopped it, reactivation does not restart it";
    EXPECT_EQ(m_Runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyAndDisposeStopRoutines) {
    int counter = 0;
    RoutineHandle handle = m_Stepper.StartRoutine(m_Stepper.Forever(counter));
    EXPECT_TRUE(handle.IsRunning());
    handle.Dispose();
    EXPECT_FALSE(handle.IsRunning());
    m_Runtime.Frame(FRAME);
    // The single count was made inside StartRoutine, before Dispose.
    EXPECT_EQ(counter, 1);

    int second = 0;
    m_Stepper.StartRoutine(m_Stepper.Forever(second));
    m_Runtime.GetScene().Destroy(m_Stepper.GetGameObject());
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(second, 1);
}

TEST_F(RoutineTest, RealTimeWaitRunsWhileGameTimeIsFrozen) {
    bool done = false;
    m_Runtime.GetTime().SetTimeScale(0);
    m_Stepper.StartRoutine(m_Stepper.RealWait(done));
    // Seven frames are 7/60 = 0.117 s, just over the wait. The loop takes far less than that by
    // the clock, so real time here is the step passed to Frame, without the time scale.
    for (int i = 0; i < 7 && !done; ++i) m_Runtime.Frame(FRAME);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    ScopedLogCapture log;
    m_Stepper.GetGameObject().SetActive(false);
    int counter = 0;
    RoutineHandle handle = m_Stepper.StartRoutine(m_Stepper.Forever(counter));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST(InvokeTest, DelayedCallByNameRunsOnGameTimeAndCancels) {
    keldra::testing::Recorder::Register();
    keldra::testing::CallLog log;
    keldra::testing::LifeRecorder::s_Log = nullptr;
    Runtime runtime;
    auto& recorder = runtime.GetScene().CreateObject("R").AddComponent<keldra::testing::Recorder>();
    recorder.m_Label = "R";
    // Set after AddComponent, so this log starts without Awake and OnEnable.
    keldra::testing::Recorder::s_Log = &log;
    recorder.Invoke("Ping", 0.05f);
    recorder.Invoke("Ping", 0.5f);
    EXPECT_TRUE(recorder.IsInvoking("Ping"));
    // Four frames are 0.067 s: the call due at 0.05 s has run and the one due at 0.5 s is pending.
    for (int i = 0; i < 4; ++i) runtime.Frame(FRAME);
    recorder.CancelInvoke("Ping");
    EXPECT_FALSE(recorder.IsInvoking("Ping"));
    // This brings the total to 44 frames, or 0.73 s, past the time of the cancelled call. A count
    // of one therefore proves the cancel worked.
    for (int i = 0; i < 40; ++i) runtime.Frame(FRAME);
    keldra::testing::Recorder::s_Log = nullptr;
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "R.Ping"), 1);

    ScopedLogCapture errors;
    recorder.Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(errors.Contains("NoSuchMethod"));
}

}  // namespace
}  // namespace keldra::engine
