/*
 * Drives a Runtime frame by frame and compares the component callbacks, logged as "Name.Callback"
 * strings, with exact expected lists. The recorder components write through static pointers into
 * the fixture's log. Take returns the log and empties it, so an expectation covers just the calls
 * made since the previous Take. Some callbacks run inside the call that causes them and others
 * wait for the next Frame, so where a test calls Take matters as much as what it expects.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "support/Recorder.h"

namespace keldra::engine {
namespace {

using keldra::testing::CallLog;
using keldra::testing::LifeRecorder;
using keldra::testing::Recorder;
using Calls = std::vector<std::string>;

constexpr double FRAME = 1.0 / 60.0;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::Register();
        ComponentRegistry::Global().Register<LifeRecorder>("LifeRecorder");
        // The components are created by the runtime, which has no log to hand them, so the log
        // goes in through statics. They must be set before an object is made, because Awake and
        // OnEnable run during creation.
        LifeRecorder::s_Log = &m_Log;
        Recorder::s_Log = &m_Log;
    }
    void TearDown() override {
        // TearDown runs while the fixture's members still exist. Without this the statics would
        // keep pointing to m_Log after it is gone.
        LifeRecorder::s_Log = nullptr;
        Recorder::s_Log = nullptr;
    }

    // The tree has a grandchild to show depth-first order and an object that is inactive from the
    // start.
    TemplatePtr ParentWithChildren() {
        auto parsed = m_Runtime.Templates().ParseText(R"({
            "name": "Parent",
            "components": [{"type": "LifeRecorder"}],
            "children": [
                {"name": "ChildA", "components": [{"type": "LifeRecorder"}],
                 "children": [{"name": "GrandChild", "components": [{"type": "LifeRecorder"}]}]},
                {"name": "ChildB", "components": [{"type": "LifeRecorder"}]},
                {"name": "Hidden", "active": false, "components": [{"type": "LifeRecorder"}]}
            ]})",
                                                      "test/Parent.json");
        EXPECT_TRUE(parsed) << parsed.ErrorMessage();
        return parsed.Value();
    }

    // Declared before m_Runtime and so destroyed after it, since members go in reverse order.
    CallLog m_Log;
    Runtime m_Runtime;
};

TEST_F(LifecycleTest, CallbacksRunInOrderAcrossParentAndChildren) {
    TemplatePtr source = ParentWithChildren();
    GameObject& parent = Instantiate(m_Runtime.GetScene(), *source);
    // Each object finishes Awake and OnEnable before its children begin, and ChildA's subtree
    // comes before ChildB. Hidden is inactive and logs nothing.
    EXPECT_EQ(m_Log.Take(),
              (Calls{"Parent.Awake", "Parent.OnEnable", "ChildA.Awake", "ChildA.OnEnable", "GrandChild.Awake",
                     "GrandChild.OnEnable", "ChildB.Awake", "ChildB.OnEnable"}));

    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Log.Take(), (Calls{"Parent.Start", "ChildA.Start", "GrandChild.Start", "ChildB.Start"}));

    m_Runtime.Frame(FRAME);
    EXPECT_TRUE(m_Log.Take().empty()) << "Start runs once";

    Transform* childA = parent.GetTransform().Find("ChildA");
    // GrandChild's own active flag is untouched. It is disabled because its parent is, and comes
    // back with OnEnable but without a second Awake.
    childA->GetGameObject().SetActive(false);
    EXPECT_EQ(m_Log.Take(), (Calls{"ChildA.OnDisable", "GrandChild.OnDisable"}));

    childA->GetGameObject().SetActive(true);
    EXPECT_EQ(m_Log.Take(), (Calls{"ChildA.OnEnable", "GrandChild.OnEnable"}));

    // An object inactive from the start wakes up the first time it is activated.
    parent.GetTransform().Find("Hidden")->GetGameObject().SetActive(true);
    EXPECT_EQ(m_Log.Take(), (Calls{"Hidden.Awake", "Hidden.OnEnable"}));
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Log.Take(), (Calls{"Hidden.Start"}));

    // Destroy sends OnDisable to the whole tree within the call, including Hidden, which is active
    // by now. OnDestroy and the removal of the objects wait for the next Frame.
    m_Runtime.GetScene().Destroy(parent);
    EXPECT_EQ(m_Log.Take(), (Calls{"Parent.OnDisable", "ChildA.OnDisable", "GrandChild.OnDisable",
                                   "ChildB.OnDisable", "Hidden.OnDisable"}));
    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Log.Take(), (Calls{"Parent.OnDestroy", "ChildA.OnDestroy", "GrandChild.OnDestroy",
                                   "ChildB.OnDestroy", "Hidden.OnDestroy"}));
    EXPECT_EQ(m_Runtime.GetScene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, FrameRunsFixedUpdateUpdateAndLateUpdateInOrder) {
    GameObject& object = m_Runtime.GetScene().CreateObject("Box");
    // Recorder also logs the per-frame callbacks. LifeRecorder logs none of them, which is why an
    // idle frame leaves its log empty.
    object.AddComponent<Recorder>();
    EXPECT_EQ(m_Log.Take(), (Calls{"Box.Awake", "Box.OnEnable"}))
        << "attaching runs Awake and OnEnable in the call";

    // 0.025 s: one fixed step of 0.02 s fits; Start comes before the first of them.
    m_Runtime.Frame(0.025);
    EXPECT_EQ(m_Log.Take(), (Calls{"Box.Start", "Box.FixedUpdate", "Box.Update", "Box.LateUpdate"}));
    // The first frame left 0.005 s over, and 0.01 s more is still short of the 0.02 s step.
    m_Runtime.Frame(0.01);  // 0.015 s accumulated: no fixed step
    EXPECT_EQ(m_Log.Take(), (Calls{"Box.Update", "Box.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAttachedToInactiveObjectWaitsForActivation) {
    GameObject& object = m_Runtime.GetScene().CreateObject("Sleeper");
    object.SetActive(false);
    // The object is already inactive here, so even Awake is held back, unlike for a component that
    // is merely disabled.
    object.AddComponent<LifeRecorder>();
    EXPECT_TRUE(m_Log.Take().empty());
    object.SetActive(true);
    EXPECT_EQ(m_Log.Take(), (Calls{"Sleeper.Awake", "Sleeper.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabledOrStarted) {
    GameObject& object = m_Runtime.GetScene().CreateObject("Switch");
    auto& recorder = object.AddComponent<LifeRecorder>();
    // Drops the Awake and OnEnable that attaching has just logged.
    m_Log.Take();
    recorder.SetEnabled(false);
    EXPECT_EQ(m_Log.Take(), (Calls{"Switch.OnDisable"}));
    m_Runtime.Frame(FRAME);
    EXPECT_TRUE(m_Log.Take().empty()) << "a disabled component does not start";
    recorder.SetEnabled(true);
    m_Runtime.Frame(FRAME);
    // OnEnable comes from SetEnabled and Start from the Frame after it; one Take collects both.
    EXPECT_EQ(m_Log.Take(), (Calls{"Switch.OnEnable", "Switch.Start"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredButHandlesAreDeadAtOnce) {
    Scene& scene = m_Runtime.GetScene();
    GameObject& object = scene.CreateObject("Doomed");
    GameObject& child = scene.CreateObject("Child", &object.GetTransform());
    auto& recorder = object.AddComponent<Recorder>();
    Ref<GameObject> objectRef(object);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recorderRef(recorder);
    // Gets Start out of the way, so that the lists below hold nothing but the effects of Destroy.
    m_Runtime.Frame(FRAME);
    m_Log.Take();

    scene.Destroy(object);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recorderRef);
    // The plain reference can still be used here because the object's memory stays until the next
    // Frame, while the Refs already test false.
    EXPECT_FALSE(object.ActiveInHierarchy());
    EXPECT_EQ(scene.ObjectCount(), 2u) << "memory stays until the end of the frame";
    EXPECT_EQ(scene.Find("Doomed"), nullptr);
    // Child has no recorder, so its own shutdown leaves no trace in the log.
    EXPECT_EQ(m_Log.Take(), (Calls{"Doomed.OnDisable"}));

    m_Runtime.Frame(FRAME);
    EXPECT_EQ(m_Log.Take(), (Calls{"Doomed.OnDestroy"})) << "no Update after destroy";
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    Scene& scene = m_Runtime.GetScene();
    GameObject& object = scene.CreateObject("Keeper");
    auto& recorder = object.AddComponent<Recorder>();
    m_Runtime.Frame(FRAME);
    m_Log.Take();
    scene.Destroy(recorder);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    m_Runtime.Frame(FRAME);
    // Both callbacks are read after the Frame, so this list fixes their order but not the moment
    // OnDisable runs.
    EXPECT_EQ(m_Log.Take(), (Calls{"Keeper.OnDisable", "Keeper.OnDestroy"}));
    EXPECT_TRUE(object.IsAlive());
    EXPECT_TRUE(object.Components().empty());
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedDuringUpdateAreSafe) {
    // Each frame the spawner makes an updating object and destroys the one before; the new
    // object first updates next frame, the destroyed one never again.
    struct Counter : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    struct Spawner : Component {
        Ref<GameObject> previous;
        std::vector<Ref<Counter>> made;
        void Update() override {
            // In the first frame previous is empty and nothing is destroyed. Later it names the
            // object made one frame earlier.
            if (previous) GetScene().Destroy(*previous);
            GameObject& spawned = GetScene().CreateObject("Spawned");
            made.emplace_back(spawned.AddComponent<Counter>());
            previous = spawned;
        }
    };
    auto& spawner = m_Runtime.GetScene().CreateObject("Origin").AddComponent<Spawner>();
    for (int i = 0; i < 4; ++i) m_Runtime.Frame(FRAME);
    // Four frames make made[0] to made[3], and frames two to four destroy made[0] to made[2].
    ASSERT_EQ(spawner.made.size(), 4u);
    EXPECT_FALSE(spawner.made[1]) << "destroyed by the spawner";
    EXPECT_EQ(spawner.made[3]->updates, 0) << "made during this frame's Update";
    // Origin and the last Spawned remain.
    EXPECT_EQ(m_Runtime.GetScene().ObjectCount(), 2u);
}

TEST_F(LifecycleTest, FindsComponentsDepthFirstWithAndWithoutInactive) {
    Scene& scene = m_Runtime.GetScene();
    GameObject& root = scene.CreateObject("Root");
    GameObject& a = scene.CreateObject("A", &root.GetTransform());
    GameObject& a1 = scene.CreateObject("A1", &a.GetTransform());
    GameObject& b = scene.CreateObject("B", &root.GetTransform());
    // The tree is Root with children A and B, where A holds A1. The deep recorder sits on A1 and
    // the shallow one on B.
    auto& deep = a1.AddComponent<LifeRecorder>();
    auto& shallow = b.AddComponent<LifeRecorder>();

    EXPECT_EQ(root.GetComponentInChildren<LifeRecorder>(), &deep) << "depth first: A's subtree before B";
    a.SetActive(false);
    // A1 itself was not switched off, but it is inactive through A, so the default search passes
    // over it. Passing true includes inactive objects.
    EXPECT_EQ(root.GetComponentInChildren<LifeRecorder>(), &shallow);
    EXPECT_EQ(root.GetComponentInChildren<LifeRecorder>(true), &deep);
    EXPECT_EQ(root.GetComponentsInChildren<LifeRecorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<LifeRecorder>(true).size(), 2u);
    EXPECT_EQ(scene.FindObjectsOfType<LifeRecorder>(true).size(), 2u);
    EXPECT_EQ(scene.FindObjectOfType<LifeRecorder>(), &shallow);
    // The upward search starts at the object itself, and finds deep here even though A is
    // inactive.
    EXPECT_EQ(a1.GetComponentInParent<LifeRecorder>(), &deep);
}

}  // namespace
}  // namespace keldra::engine
