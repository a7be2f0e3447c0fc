/*
 * Drives an Animator through a small door controller and checks which state it is in, what pose
 * the state's clip writes and which events fire. The fixture's constructor writes the clip,
 * controller and template files, and each test instantiates the door from them. Parameters are set
 * between frames, and a transition is expected only after at least one frame has run.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace keldra::engine {
namespace {

using testing::AnimationFixture;

// A door: its clip files, controller and a template that puts an Animator on it.
class AnimatorTest : public AnimationFixture {
protected:
    AnimatorTest() {
        // Opening moves y from 0 to 2 and turns the lid from 0 to 90 degrees in one second, so the
        // pose tells how far the clip has played. Rattle calls its event at the peak of its x
        // curve, 0.25 s into each pass.
        m_Content.Write("anim/Door", R"({"clips": [
            {"name": "Closed", "length": 1, "loop": true,
             "curves": [{"component": "Transform", "property": "m_LocalPosition.y", "keys": [[0, 0]]}]},
            {"name": "Opening", "length": 1,
             "curves": [{"component": "Transform", "property": "m_LocalPosition.y", "keys": [[0, 0], [1, 2]]},
                        {"path": "Hinge/Lid", "component": "Transform", "property": "m_LocalEulerAngles.z",
                         "keys": [[0, 0], [1, 90]]}]},
            {"name": "Rattle", "length": 0.5, "loop": true,
             "curves": [{"component": "Transform", "property": "m_LocalPosition.x",
                         "keys": [[0, 0], [0.25, 1], [0.5, 0]]}],
             "events": [{"time": 0.25, "method": "PingWith", "int": 7}]}
        ]})");
        // Closed and Opening both react to the Open trigger, so a trigger that outlived its
        // transition would send the door straight back. Ajar has no clip and therefore writes
        // nothing. Stuck names both a bool and a state, and the state is entered only through the
        // any-state transition.
        m_Content.Write("anim/DoorController", R"({
            "clips": ["anim/Door"],
            "parameters": [{"name": "Open", "type": "TRIGGER"}, {"name": "Stuck", "type": "BOOL"}],
            "defaultState": "Closed",
            "states": [
                {"name": "Closed", "clip": "Closed",
                 "transitions": [{"to": "Opening", "trigger": "Open", "bools": {"Stuck": false}}]},
                {"name": "Opening", "clip": "Opening",
                 "transitions": [{"to": "Closed", "trigger": "Open"}, {"to": "Ajar", "exitTime": 1}]},
                {"name": "Ajar"},
                {"name": "Stuck", "clip": "Rattle"}
            ],
            "anyState": [{"to": "Stuck", "bools": {"Stuck": true}}]
        })");
        // The Animator sits on the root, from which the curve path Hinge/Lid is resolved. The
        // Recorder beside it receives the clip events.
        m_Content.Write("prefabs/Door", R"({
            "name": "Door",
            "components": [{"type": "Animator", "fields": {"m_Controller": "anim/DoorController"}},
                           {"type": "Recorder"}],
            "children": [{"name": "Hinge", "children": [{"name": "Lid"}]}]
        })");
    }

    struct Door {
        GameObject& object;
        Animator& animator;
        Transform& lid;
    };
    // The lookups are dereferenced unchecked, so the template must keep its Animator and the
    // Hinge/Lid path. The returned references last only as long as the object does.
    Door MakeDoor() {
        GameObject& object = InstantiateTemplate("prefabs/Door");
        return {object, *object.GetComponent<Animator>(), *object.GetTransform().Find("Hinge/Lid")};
    }
};

TEST_F(AnimatorTest, TriggerMovesToTheNextStateWhoseClipWritesTheProperties) {
    Door door = MakeDoor();
    EXPECT_TRUE(door.animator.IsInState("Closed"));
    RunFor(0.3);
    EXPECT_TRUE(door.animator.IsInState("Closed")) << "no trigger, no change";

    door.animator.SetTrigger("Open");
    // The frame that takes the transition also advances the new clip, so five frames of 0.1 s put
    // Opening at 0.5 s: y is 2 * 0.5 = 1 and the lid 90 * 0.5 = 45 degrees.
    RunFor(0.5);
    EXPECT_TRUE(door.animator.IsInState("Opening"))
        << "the trigger is used up, so Opening does not turn back";
    EXPECT_NEAR(door.object.GetTransform().LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(door.lid.LocalEulerAngles().z, 45.0f, 1e-3f) << "curves reach children by path";
    EXPECT_NEAR(door.animator.NormalizedTime(), 0.5f, 1e-4f);

    // This brings the clip to about 1.1 s, past its exit time of 1, with a frame to spare for
    // rounding.
    RunFor(0.6);
    EXPECT_TRUE(door.animator.IsInState("Ajar")) << "left through the exit time";
    EXPECT_NEAR(door.object.GetTransform().LocalPosition().y, 2.0f, 1e-4f) << "the last pose stays";
}

TEST_F(AnimatorTest, BoolConditionsHoldTransitionsBackAndAnyStateOnesReachEveryState) {
    Door door = MakeDoor();
    door.animator.SetBool("Stuck", true);
    EXPECT_TRUE(door.animator.GetBool("Stuck"));
    // Both parameters are set before the same frame. Closed's own transition also demands that
    // Stuck be false, so the trigger is not used here.
    door.animator.SetTrigger("Open");
    RunFor(0.1);
    EXPECT_TRUE(door.animator.IsInState("Stuck")) << "the any-state transition comes first";
    RunFor(0.5);
    EXPECT_TRUE(door.animator.IsInState("Stuck")) << "an any-state transition does not restart its own state";

    door.animator.Play("Closed");
    // The bool has to be cleared before the next frame, or the any-state transition would pull the
    // door back into Stuck. The Open trigger set earlier then carries Closed to Opening.
    door.animator.SetBool("Stuck", false);
    RunFor(0.1);
    EXPECT_TRUE(door.animator.IsInState("Opening")) << "the trigger stayed set until a transition used it";
}

TEST_F(AnimatorTest, ClipEventCallsTheMethodWithItsNumberOncePerPass) {
    Door door = MakeDoor();
    door.animator.SetBool("Stuck", true);
    RunFor(0.1);  // into Rattle; its event is a quarter second into each half-second pass
    // Empties the log so that the count below starts 0.1 s into Rattle.
    TakeCalls();
    // The clip runs from 0.1 s to 1.1 s and crosses its event at 0.25 s and 0.75 s.
    RunFor(1.0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Door.Ping7", "Door.Ping7"}));

    // Four times as fast, a pass takes 0.125 s: each 0.2 s frame passes one or two events.
    door.animator.SetSpeed(4);
    // One second at speed 4 plays 4 s of clip, which is eight passes of half a second.
    RunFor(1.0, 0.2);
    EXPECT_EQ(TakeCalls().size(), 8u);
}

TEST_F(AnimatorTest, SpeedZeroFreezesThePoseAndTheEvents) {
    Door door = MakeDoor();
    door.animator.SetBool("Stuck", true);
    // Stops at 0.2 s, shortly before the event at 0.25 s, so that the event is still pending when
    // the clip freezes.
    RunFor(0.2);
    TakeCalls();
    const float frozenX = door.object.GetTransform().LocalPosition().x;
    door.animator.SetSpeed(0);
    RunFor(2.0);
    EXPECT_EQ(door.object.GetTransform().LocalPosition().x, frozenX);
    EXPECT_TRUE(TakeCalls().empty());

    // Playback picks up at the frozen time. Catching up the two stopped seconds would log more
    // than the single ping expected here.
    door.animator.SetSpeed(1);
    RunFor(0.1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Door.Ping7"})) << "from 0.2 s to 0.3 s into the clip";
}

TEST_F(AnimatorTest, RealTimeAnimatorPlaysWhileGameTimeIsStopped) {
    Door scaled = MakeDoor();
    Door real = MakeDoor();
    real.animator.SetTimeKind(TimeKind::REAL);
    // Only the first door follows scaled time. Its clip stays at time 0 after the transition,
    // which is why its y can be compared with 0 exactly.
    m_Runtime.GetTime().SetTimeScale(0);
    scaled.animator.SetTrigger("Open");
    real.animator.SetTrigger("Open");
    RunFor(0.5);
    EXPECT_TRUE(scaled.animator.IsInState("Opening")) << "transitions need no time";
    EXPECT_EQ(scaled.object.GetTransform().LocalPosition().y, 0.0f);
    EXPECT_NEAR(real.object.GetTransform().LocalPosition().y, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedOnceAndChangeNothing) {
    Door door = MakeDoor();
    // Opened after the door is made, so that only lines from the calls below are counted.
    ScopedLogCapture capture;
    door.animator.SetTrigger("Opne");
    door.animator.SetTrigger("Opne");
    door.animator.SetBool("Open", true);  // a trigger, not a bool
    RunFor(0.2);
    // Setting Open as a bool must not fire the trigger of that name, since Stuck is false and
    // Closed would leave for Opening.
    EXPECT_TRUE(door.animator.IsInState("Closed"));
    // One line for 'Opne', although it was set twice, and one for Open used as a bool.
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Contains("content/anim/DoorController.json has no trigger 'Opne'"));
}

}  // namespace
}  // namespace keldra::engine
