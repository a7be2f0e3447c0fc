/*
 * Checks LegacyAnimation, which plays clips by name without a controller. A popup built from
 * content files covers automatic start, switching and stopping, while clips built in code or
 * parsed from text cover event counts and curves that find no target. The fixture registers Tint
 * both as a component and with the animation bindings, so that templates can create it and curves
 * can write to it.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationTestSupport.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Log.h"

namespace keldra::engine {
namespace {

using testing::AnimationFixture;

// Stands in for a UI image and group: properties another module registers.
class Tint : public Component {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    // Public so that RegisterField can take a pointer to it; the color is reached through its
    // getter and setter instead.
    float m_Alpha = 1;

private:
    Color m_Color = Color::White();
};

class LegacyAnimationTest : public AnimationFixture {
protected:
    LegacyAnimationTest() {
        // This runs for each test while the registries are global, so registering the same names
        // again has to be accepted.
        ComponentRegistry::Global().Register<Tint>("Tint");
        // The binding passes a whole Color, while the curve below names one channel, m_Color.a.
        // The getter supplies the other channels, so writing alpha leaves them as they were.
        AnimationBindings::Global().Register<Tint, Color>(
            "Tint", "m_Color", [](const Tint& tint) { return tint.GetColor(); },
            [](Tint& tint, Color color) { tint.SetColor(color); });
        AnimationBindings::Global().RegisterField("Tint", "m_Alpha", &Tint::m_Alpha);

        // The CONSTANT curve holds the badge inactive until 0.3 s and then switches it on, with no
        // blending between the keys. Show's event lies exactly at the clip's end, and Spin turns a
        // full 360 degrees per pass.
        m_Content.Write("anim/Popup", R"({"clips": [
            {"name": "Show", "length": 0.5,
             "curves": [{"path": "Panel", "component": "Tint", "property": "m_Color.a", "keys": [[0, 0], [0.5, 1]]},
                        {"path": "Panel", "component": "Tint", "property": "m_Alpha", "keys": [[0, 0.5], [0.5, 1]]},
                        {"path": "Panel/Badge", "component": "GameObject", "property": "m_IsActive",
                         "interpolation": "CONSTANT", "keys": [[0, 0], [0.3, 1]]},
                        {"path": "Panel", "component": "Transform", "property": "m_LocalScale.x",
                         "keys": [[0, 0.5], [0.5, 1]]}],
             "events": [{"time": 0.5, "method": "PingWith", "int": 1}]},
            {"name": "Spin", "length": 1, "loop": true,
             "curves": [{"path": "Panel", "component": "Transform", "property": "m_LocalEulerAngles.z",
                         "keys": [[0, 0], [1, 360]]}]}
        ]})");
        // The panel's own scale of 2 and 3 lies outside the x curve's range of 0.5 to 1, so an
        // animated x can be told from an untouched y.
        m_Content.Write("prefabs/Popup", R"({
            "name": "Popup",
            "components": [{"type": "LegacyAnimation", "fields": {"m_Clips": ["anim/Popup"], "m_DefaultClip": "Show"}},
                           {"type": "Recorder"}],
            "children": [{"name": "Panel", "scale": [2, 3, 1], "components": [{"type": "Tint"}],
                          "children": [{"name": "Badge"}]}]
        })");
    }

    struct Popup {
        GameObject& object;
        LegacyAnimation& legacy;
        Transform& panel;
        Tint& tint;
        GameObject& badge;
    };
    // Show is already playing when this returns, so its first pose has made the badge inactive;
    // Find still reaches it.
    Popup MakePopup() {
        GameObject& object = InstantiateTemplate("prefabs/Popup");
        Transform& panel = *object.GetTransform().Find("Panel");
        return {object, *object.GetComponent<LegacyAnimation>(), panel,
                *panel.GetGameObject().GetComponent<Tint>(), panel.Find("Badge")->GetGameObject()};
    }
};

TEST_F(LegacyAnimationTest, PlaysAutomaticallyAndStopsAfterTheClipLength) {
    Popup popup = MakePopup();
    EXPECT_TRUE(popup.legacy.IsPlaying());
    EXPECT_TRUE(popup.legacy.IsPlaying("Show"));
    EXPECT_FALSE(popup.legacy.IsPlaying("Spin"));
    EXPECT_FALSE(popup.badge.ActiveSelf()) << "the first pose is written when play starts";

    // At 0.4 s of 0.5 s the curves are 0.8 of the way: the color's alpha is 0.8, and the two
    // curves from 0.5 to 1 give 0.5 + 0.5 * 0.8 = 0.9. The badge's switch at 0.3 s has passed.
    RunFor(0.4);
    EXPECT_TRUE(popup.legacy.IsPlaying());
    EXPECT_TRUE(popup.badge.ActiveSelf());
    EXPECT_NEAR(popup.tint.GetColor().a, 0.8f, 1e-4f);
    EXPECT_NEAR(popup.tint.m_Alpha, 0.9f, 1e-4f);
    EXPECT_EQ(popup.tint.GetColor().r, 1.0f) << "channels no curve animates keep their value";
    EXPECT_NEAR(popup.panel.LocalScale().x, 0.9f, 1e-4f);
    EXPECT_EQ(popup.panel.LocalScale().y, 3.0f);
    EXPECT_TRUE(TakeCalls().empty());

    RunFor(0.1);
    EXPECT_FALSE(popup.legacy.IsPlaying());
    // Compared exactly, because the last pose must be the last key itself and not a value close to
    // it.
    EXPECT_EQ(popup.tint.GetColor().a, 1.0f);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Popup.Ping1"})) << "the event at the very end fires";
    // Further frames must not fire the end event a second time.
    RunFor(0.5);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(LegacyAnimationTest, PlayByNameSwitchesClipsAndStopLeavesThePose) {
    Popup popup = MakePopup();
    // Replaces Show, which started by itself.
    EXPECT_TRUE(popup.legacy.Play("Spin"));
    // 1.3 s is 0.3 s into the second pass, and 0.3 * 360 = 108 degrees.
    RunFor(1.3);
    EXPECT_TRUE(popup.legacy.IsPlaying("Spin")) << "a looping clip plays on";
    EXPECT_NEAR(popup.panel.LocalEulerAngles().z, 108.0f, 1e-2f);

    popup.legacy.Stop();
    RunFor(0.5);
    EXPECT_FALSE(popup.legacy.IsPlaying());
    EXPECT_NEAR(popup.panel.LocalEulerAngles().z, 108.0f, 1e-2f);

    ScopedLogCapture capture;
    // An unknown name is refused with a log line and a false result, and the stopped component
    // stays stopped.
    EXPECT_FALSE(popup.legacy.Play("Hide"));
    EXPECT_TRUE(capture.Contains("no clip 'Hide'"));
    EXPECT_FALSE(popup.legacy.IsPlaying());
}

TEST_F(LegacyAnimationTest, EventsFireOncePerPassHoweverTheFramesFall) {
    struct Row {
        const char* what;
        bool loop;
        float length;
        float eventAt;
        double frame;
        double duration;
        size_t expected;
    };
    // A loop of 0.5 s passes its event four times in 2 s; one of 0.05 s does so 20 times in 1 s,
    // four times in each frame of 0.2 s. An event at time 0 is due at 0, 0.5 and 1.0 s, so three
    // times in 1.2 s. With frames of 0.125 s the event at 0.25 s ends one frame and begins the
    // next, yet counts once per pass. Clips that do not loop fire once, wherever the event lies.
    const Row rows[] = {
        {"a loop, small frames", true, 0.5f, 0.25f, 0.1, 2.0, 4},
        {"a loop shorter than a frame", true, 0.05f, 0.02f, 0.2, 1.0, 20},
        {"at the start of a loop", true, 0.5f, 0.0f, 0.1, 1.2, 3},
        {"where a frame ends exactly", true, 0.5f, 0.25f, 0.125, 1.0, 2},
        {"once, skipped over by a long frame", false, 0.3f, 0.1f, 0.2, 1.0, 1},
        {"once, at the start", false, 0.3f, 0.0f, 0.2, 1.0, 1},
        // Three frames of 0.1 s add up to a hair less than the clip's 0.3 s.
        {"once, at the very end", false, 0.3f, 0.3f, 0.1, 1.0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Tick";
        clip->length = row.length;
        clip->loop = row.loop;
        clip->events.push_back({row.eventAt, "PingWith", 3});
        GameObject& object = m_Runtime.GetScene().CreateObject("Ticker");
        // The event calls a method on the clip's own object, so the Recorder has to sit beside the
        // animation.
        object.AddComponent<keldra::testing::Recorder>();
        auto& legacy = object.AddComponent<LegacyAnimation>();
        legacy.AddClip(clip);
        legacy.Play("Tick");
        RunFor(row.duration, row.frame);
        EXPECT_EQ(TakeCalls().size(), row.expected);
        // Removes the ticker so that a looping clip cannot add pings to the next row.
        m_Runtime.GetScene().Destroy(object);
    }
}

TEST_F(LegacyAnimationTest, CurvesWithoutATargetAreLoggedOnceAndSkipped) {
    // Of the three curves, the first names a missing child, the second a component the object
    // lacks, and only the third can play.
    auto loaded = m_Animation.Library().ParseClips(R"({"clips": [{"name": "Fade", "length": 1,
        "curves": [{"path": "Nowhere", "component": "Tint", "property": "m_Alpha", "keys": [[0, 0], [1, 1]]},
                   {"component": "Tint", "property": "m_Alpha", "keys": [[0, 0], [1, 1]]},
                   {"component": "Transform", "property": "m_LocalPosition.x", "keys": [[0, 0], [1, 4]]}]}]})",
                                                   "test/Fade.json");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    GameObject& object = m_Runtime.GetScene().CreateObject("Plain");  // has no Tint
    auto& legacy = object.AddComponent<LegacyAnimation>();
    legacy.AddClip(loaded.Value()->clips[0]);
    ScopedLogCapture capture;
    legacy.Play("Fade");
    RunFor(0.5);
    // Playing the clip again starts it over, so x ends at 4 * 0.5 = 2; carrying on would have
    // reached 4. The missing targets must not be logged a second time.
    legacy.Play("Fade");
    RunFor(0.5);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("2 curve(s) animate nothing: no object 'Nowhere'; 'Plain' has no Tint"));
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 2.0f, 1e-4f)
        << "the curve that found its target plays";
}

}  // namespace
}  // namespace keldra::engine
