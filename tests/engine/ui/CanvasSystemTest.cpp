/*
 * Feeds touches and mouse input to a canvas system frame by frame and checks what a point hits,
 * which objects hear about it, how buttons react and what gets drawn. Graphics are placed relative
 * to the canvas centre while input uses screen points, so position {0, 0} is the point (540, 960).
 * A Step sets the input of one frame and runs it, and recorder components append what they hear to
 * the log of the running test. Hits and drawing are read directly, often with no frame in between,
 * so changes to the scene must show at once.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiFixture.h"

namespace keldra::engine {
namespace {

using keldra::testing::UiFixture;
using Names = std::vector<std::string>;

// Keeps the order of the hits, so a comparison with a list of names checks which one is on top as
// well. The entries must not be null.
Names NamesOf(const std::vector<GameObject*>& objects) {
    Names names;
    for (const GameObject* object : objects) names.push_back(object->Name());
    return names;
}

// Writes down every pointer event it hears as "<object>.<event>".
class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler {
public:
    // Static, so that all recorders of a test write into one list and the order of events across
    // objects can be checked. It points to the log only while a test object exists.
    static inline Names* s_Log = nullptr;
    // A full copy of the newest event, for tests that look at its positions and targets
    // afterwards.
    PointerEvent m_Last;

    void OnPointerDown(const PointerEvent& event) override { Write("Down", event); }
    void OnPointerUp(const PointerEvent& event) override { Write("Up", event); }
    void OnPointerClick(const PointerEvent& event) override { Write("Click", event); }
    void OnBeginDrag(const PointerEvent& event) override { Write("BeginDrag", event); }
    void OnDrag(const PointerEvent& event) override { Write("Drag", event); }
    void OnEndDrag(const PointerEvent& event) override { Write("EndDrag", event); }

private:
    // Uses the name of the object that carries the recorder, not of the graphic under the pointer.
    // A touch on a child that bubbles up is logged under the parent's name.
    void Write(const char* what, const PointerEvent& event) {
        m_Last = event;
        if (s_Log != nullptr) s_Log->push_back(GetGameObject().Name() + "." + what);
    }
};

class CanvasSystemTest : public UiFixture {
protected:
    // Members are constructed before this body runs, so the log already exists when its address is
    // handed out.
    CanvasSystemTest() { PointerRecorder::s_Log = &m_Log; }
    // Cleared before m_Log is destroyed. The base fixture is torn down later still, and a recorder
    // hearing something then must not write into a dead list.
    ~CanvasSystemTest() override { PointerRecorder::s_Log = nullptr; }

    // Press and release fall into two separate frames at the same point, so this is a click and
    // never a drag.
    void Tap(Vec2 at, int finger = 0) {
        Step([&](Input& input) { input.TouchDown(finger, at); });
        Step([&](Input& input) { input.TouchUp(finger, at); });
    }

    // The image gives the button its area of 200 by 100 around the position. The callback keeps
    // the bare pointer, so the counter has to live as long as the button can be clicked.
    Button& MakeButton(GameObject& parent, const std::string& name, Vec2 position, int* clicks) {
        Image& image = MakeImage(parent, name, position, {200, 100});
        Button& button = image.GetGameObject().AddComponent<Button>();
        button.m_OnClick.Add([clicks] { ++*clicks; });
        return button;
    }

    // The initializer makes a new canvas for each test, once the base fixture is ready.
    Canvas& m_Canvas = MakeCanvas();
    Names m_Log;
};

// Background (everywhere), Low and High overlapping at the centre, High drawn later.
TEST_F(CanvasSystemTest, HitsAreTopmostFirstAcrossSiblingsAndCanvases) {
    GameObject& root = m_Canvas.GetGameObject();
    MakeImage(root, "Background", {}, {1080, 1920});
    MakeImage(root, "Low", {}, {300, 300});
    // Moved right by 50, so it covers x from 440 to 740 while Low covers 390 to 690. Each
    // therefore has a strip where the other is not hit.
    MakeImage(root, "High", {50, 0}, {300, 300});
    // A canvas made later but sorted lower draws first; one sorted higher is hit first.
    Canvas& under = MakeCanvas("Under", -1);
    MakeImage(under.GetGameObject(), "UnderImage", {}, {100, 100});
    Canvas& over = MakeCanvas("Over", 3);
    MakeImage(over.GetGameObject(), "Popup", {200, 0}, {100, 100});

    // UnderImage comes last even behind the full-screen Background, because the order of the
    // canvases outweighs the order inside one.
    EXPECT_EQ(NamesOf(m_System->RaycastAll({540, 960})), (Names{"High", "Low", "Background", "UnderImage"}));
    // Exactly Low's left edge: a point on the border counts as a hit.
    EXPECT_EQ(NamesOf(m_System->RaycastAll({390, 960})), (Names{"Low", "Background"}));
    // High's right edge, and inside Popup's 690 to 790. Low ends at 690 and is missing.
    EXPECT_EQ(NamesOf(m_System->RaycastAll({740, 960})), (Names{"Popup", "High", "Background"}));
    EXPECT_TRUE(m_System->IsPointerOverUi({10, 10}));
    // Left of the screen and so outside the Background too.
    EXPECT_FALSE(m_System->IsPointerOverUi({-10, 10}));

    Draw();
    // One entry for each of the five images. Drawing runs in the opposite direction to hits: the
    // first is at 540 - 50 = 490, the last at 740 - 50 = 690.
    EXPECT_EQ(m_Painter.m_Triangles.size(), 5u);
    EXPECT_FLOAT_EQ(m_Painter.m_Triangles.front().vertices[0].position.x, 490);  // UnderImage first
    EXPECT_FLOAT_EQ(m_Painter.m_Triangles.back().vertices[0].position.x, 690);   // Popup last
}

TEST_F(CanvasSystemTest, HiddenTransparentAndClippedGraphicsAreNotHit) {
    struct Case {
        const char* name;
        // Makes the one change that should take High out of the hits. The scene is passed along
        // for the row that destroys it.
        std::function<void(Scene& scene, Image& high)> change;
    };
    const Case cases[] = {
        {"inactive", [](Scene&, Image& high) { high.GetGameObject().SetActive(false); }},
        {"parent inactive",
         [](Scene&, Image& high) { high.GetGameObject().ParentObject()->SetActive(false); }},
        {"not a raycast target", [](Scene&, Image& high) { high.m_RaycastTarget = false; }},
        {"graphic disabled", [](Scene&, Image& high) { high.SetEnabled(false); }},
        {"destroyed", [](Scene& scene, Image& high) { scene.Destroy(high.GetGameObject()); }},
        {"group lets pointers through",
         [](Scene&, Image& high) {
             high.GetGameObject().ParentObject()->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         }},
        {"outside its clipping viewport",
         [](Scene&, Image& high) {
             // The point is in High's rect but outside the holder's: clipped away.
             RectTransform& holder = *high.GetRectTransform().ParentRect();
             // The holder shrinks to x from 530 to 550. High keeps its own 390 to 690, so only the
             // clipping can hide it at 600.
             holder.SetSizeDelta({20, 20});
             holder.m_ClipsChildren = true;
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RectTransform& holder = MakeRect(m_Canvas.GetGameObject(), "Holder", {0, 0}, {400, 400});
        // Made after the holder, Low would lie on top of it. Index 0 puts it behind, so High is
        // the first hit until the row changes something.
        MakeImage(m_Canvas.GetGameObject(), "Low", {}, {300, 300})
            .GetGameObject()
            .GetTransform()
            .SetSiblingIndex(0);
        Image& high = MakeImage(holder.GetGameObject(), "High", {}, {300, 300});
        // Off the centre on purpose: inside both images, but outside the holder once the clipping
        // row has shrunk it.
        const Vec2 point{600, 960};
        // Shows that High is hit before the change, as the check after it would otherwise prove
        // nothing.
        ASSERT_EQ(NamesOf(m_System->RaycastAll(point)), (Names{"High", "Low"}));
        row.change(GetScene(), high);
        EXPECT_EQ(NamesOf(m_System->RaycastAll(point)), (Names{"Low"}));
        // Walks over a copy of the child list, since destroying children may change the list
        // itself. The next row then builds its own holder and images on a canvas without these.
        for (Transform* child : std::vector<Transform*>(m_Canvas.GetTransform().Children()))
            GetScene().Destroy(child->GetGameObject());
    }
}

TEST_F(CanvasSystemTest, ButtonClicksOnlyWhenReleasedOverIt) {
    using Frames = std::vector<std::function<void(Input&)>>;
    // The button covers (440..640, 910..1010), so nearby is still on it and away is far above. The
    // last point is the centre of the second button, 960 - 560 = 400.
    const Vec2 on{540, 960}, nearby{550, 965}, away{540, 1500}, other{540, 400};
    struct Case {
        const char* name;
        // Each function is the input of one frame, so a row also fixes what happens together and
        // what happens in turn.
        Frames frames;
        int clicks;
    };
    // A click needs press and release on the same button. Leaving and coming back still counts
    // here because nothing under the finger handles drags; where something does, the drag takes
    // the click's place. A canceled touch gives no click even though it ends on the button.
    const Case cases[] = {
        {"tap", {[&](Input& i) { i.TouchDown(0, on); }, [&](Input& i) { i.TouchUp(0, on); }}, 1},
        {"tap within one frame",
         {[&](Input& i) {
             // Both changes arrive before the system looks at the input, so looking only at which
             // fingers are down at the end of the frame would miss this tap.
             i.TouchDown(3, on);
             i.TouchUp(3, on);
         }},
         1},
        {"mouse click",
         {[&](Input& i) {
              // The button change carries no position, so the mouse has to be on the button first.
              i.MouseMove(on);
              i.MouseButtonChange(MouseButton::LEFT, true);
          },
          [&](Input& i) { i.MouseButtonChange(MouseButton::LEFT, false); }},
         1},
        {"mouse click within one frame",
         {[&](Input& i) {
             i.MouseMove(on);
             i.MouseButtonChange(MouseButton::LEFT, true);
             i.MouseButtonChange(MouseButton::LEFT, false);
         }},
         1},
        {"small wobble still clicks",
         {[&](Input& i) { i.TouchDown(0, on); }, [&](Input& i) { i.TouchMove(0, nearby); },
          [&](Input& i) { i.TouchUp(0, nearby); }},
         1},
        {"dragged away and released outside",
         {[&](Input& i) { i.TouchDown(0, on); }, [&](Input& i) { i.TouchMove(0, away); },
          [&](Input& i) { i.TouchUp(0, away); }},
         0},
        {"out and back in (nothing to drag here)",
         {[&](Input& i) { i.TouchDown(0, on); }, [&](Input& i) { i.TouchMove(0, away); },
          [&](Input& i) { i.TouchMove(0, on); }, [&](Input& i) { i.TouchUp(0, on); }},
         1},
        {"released on another button",
         {[&](Input& i) { i.TouchDown(0, on); }, [&](Input& i) { i.TouchUp(0, other); }},
         0},
        {"pressed elsewhere, released on it",
         {[&](Input& i) { i.TouchDown(0, other); }, [&](Input& i) { i.TouchUp(0, on); }},
         0},
        {"canceled", {[&](Input& i) { i.TouchDown(0, on); }, [&](Input& i) { i.TouchUp(0, on, true); }}, 0},
    };
    int clicks = 0, otherClicks = 0;
    // Both buttons serve all the rows, so a press left over from one row could spoil the next.
    // Only clicks is reset; otherClicks has to stay 0 throughout.
    MakeButton(m_Canvas.GetGameObject(), "Play", {}, &clicks);
    MakeButton(m_Canvas.GetGameObject(), "Quit", {0, -560}, &otherClicks);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        clicks = 0;
        for (const auto& frame : row.frames) Step(frame);
        // One more frame without new input, so that a click arriving late is counted too.
        Steps(1);
        EXPECT_EQ(clicks, row.clicks);
        EXPECT_EQ(otherClicks, 0);
    }
}

TEST_F(CanvasSystemTest, ButtonThatCannotBeUsedGetsNoClick) {
    struct Case {
        const char* name;
        std::function<void(Button&)> change;
    };
    const Case cases[] = {
        {"not interactable", [](Button& button) { button.SetInteractable(false); }},
        {"group not interactable",
         [](Button& button) {
             button.GetGameObject().ParentObject()->AddComponent<CanvasGroup>().SetInteractable(false);
         }},
        {"button disabled", [](Button& button) { button.SetEnabled(false); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        int clicks = 0;
        // Fills the screen and serves as the parent that the group row changes. Destroying it also
        // removes the button.
        GameObject& holder = MakeRect(m_Canvas.GetGameObject(), "Holder", {}, {1080, 1920}).GetGameObject();
        Button& button = MakeButton(holder, "Play", {}, &clicks);
        row.change(button);
        Tap({540, 960});
        EXPECT_EQ(clicks, 0);
        // The refused press must not leave the button in its pressed state either.
        EXPECT_FALSE(button.IsPressed());
        // The next row puts its button in the same place, and this one still points to a counter
        // that ends with the row.
        GetScene().Destroy(holder);
    }
}

TEST_F(CanvasSystemTest, ButtonLooksPressedWhileHeldAndDimWhenUnusable) {
    int clicks = 0;
    Button& button = MakeButton(m_Canvas.GetGameObject(), "Play", {}, &clicks);
    // Draws afresh on each call and reads the first corner of the first entry, which is the
    // button's image as the only graphic on the canvas.
    auto drawnColor = [&] {
        Draw();
        return m_Painter.m_Triangles.at(0).vertices[0].color;
    };
    EXPECT_EQ(drawnColor(), Color::White());
    Step([](Input& i) { i.TouchDown(0, {540, 960}); });
    EXPECT_EQ(drawnColor(), button.m_PressedTint);
    Step([](Input& i) { i.TouchUp(0, {540, 960}); });
    EXPECT_EQ(drawnColor(), Color::White());
    button.SetInteractable(false);
    // The dim look shows in the next drawing, without a frame in between.
    EXPECT_EQ(drawnColor(), button.m_DisabledTint);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasSystemTest, ButtonPressesDownWhileHeldAndSpringsBackPastItsSizeOnRelease) {
    int clicks = 0;
    Button& button = MakeButton(m_Canvas.GetGameObject(), "Play", {}, &clicks);
    Transform& transform = button.GetTransform();
    // Not 1, so that a press which replaced the scale instead of multiplying it would be noticed.
    transform.SetLocalScale({2, 2, 1});
    m_Runtime.GetTime().SetTimeScale(0);  // the press feels the same in a frozen game
    Step([](Input& i) { i.TouchDown(0, {540, 960}); });
    // Gives the press 30 frames to settle before it is measured.
    Steps(30);
    EXPECT_NEAR(transform.LocalScale().x, 2 * button.m_PressedScale, 0.005f) << "held down";
    // The z scale starts at 1, so held down it equals the pressed scale itself.
    EXPECT_NEAR(transform.LocalScale().z, button.m_PressedScale, 0.005f);
    Step([](Input& i) { i.TouchUp(0, {540, 960}); });
    float largest = 0;
    // The overshoot lasts only a few frames, so the largest scale is noted on the way. The 60
    // frames also leave time to come to rest.
    for (int i = 0; i < 60; ++i) {
        Step();
        largest = std::max(largest, transform.LocalScale().x);
    }
    // One percent above the resting scale of 2.
    EXPECT_GT(largest, 2.02f) << "springs a little past its size";
    EXPECT_EQ(transform.LocalScale(), (Vec3{2, 2, 1})) << "and comes to rest exactly at it";
    EXPECT_EQ(clicks, 1);

    // A pressed scale of 1 turns the movement off: the size must stay exactly the same while held.
    button.m_PressedScale = 1;
    Step([](Input& i) { i.TouchDown(0, {540, 960}); });
    Steps(5);
    EXPECT_EQ(transform.LocalScale(), (Vec3{2, 2, 1})) << "a still button";
}

TEST_F(CanvasSystemTest, EventsBubbleToTheFirstHandlerAndFollowThePress) {
    GameObject& panel = MakeRect(m_Canvas.GetGameObject(), "Panel", {}, {600, 600}).GetGameObject();
    panel.AddComponent<PointerRecorder>();
    MakeImage(panel, "Icon", {}, {100, 100});  // no handler of its own
    Step([](Input& i) { i.TouchDown(1, {540, 960}); });
    Step([](Input& i) { i.TouchMove(1, {540, 990}); });   // past the threshold: a drag, no click
    Step([](Input& i) { i.TouchMove(1, {540, 2000}); });  // off everything: the drag goes on
    Step([](Input& i) { i.TouchUp(1, {540, 2000}); });
    // The first move past the threshold sends both BeginDrag and a Drag, and the second move
    // another Drag. Up comes before EndDrag, and there is no Click after a drag. The panel hears
    // all of it although the finger ends up far outside.
    EXPECT_EQ(m_Log, (Names{"Panel.Down", "Panel.BeginDrag", "Panel.Drag", "Panel.Drag", "Panel.Up",
                            "Panel.EndDrag"}));
    const PointerEvent& last = panel.GetComponent<PointerRecorder>()->m_Last;
    EXPECT_EQ(last.fingerId, 1);
    EXPECT_EQ(last.pressPosition, (Vec2{540, 960}));
    EXPECT_EQ(last.position, (Vec2{540, 2000}));
    // The hit is the icon that was touched, while the target is the panel whose handler was found
    // above it.
    EXPECT_EQ(last.pressHit, &panel.GetTransform().Child(0)->GetGameObject());
    EXPECT_EQ(last.pressTarget, &panel);
}

TEST_F(CanvasSystemTest, SceneObjectGetsPointerEventsWhenNoUiIsHit) {
    GameObject& ball = GetScene().CreateObject("Ball");
    ball.AddComponent<PointerRecorder>();
    // A child without a handler. The picker returns this one, so the events have to bubble up to
    // the ball just as they do in the UI.
    GameObject& sprite = GetScene().CreateObject("BallSprite", &ball.GetTransform());
    std::vector<Vec2> asked;
    m_System->SetScenePicker([&](Vec2 screen) -> GameObject* {
        asked.push_back(screen);
        // Answers by height alone: points below y = 500 hit the sprite, others nothing.
        return screen.y < 500 ? &sprite : nullptr;
    });
    MakeImage(m_Canvas.GetGameObject(), "Hud", {0, -900}, {200, 100});  // covers (440..640, 10..110)

    Tap({100, 300});
    EXPECT_EQ(m_Log, (Names{"Ball.Down", "Ball.Up", "Ball.Click"}));
    // Shows that the events came by way of the picker, which makes the empty list in the second
    // part meaningful.
    EXPECT_FALSE(asked.empty());

    m_Log.clear();
    asked.clear();
    // This point would pick the sprite as well (50 < 500), so only the image in front keeps the
    // ball from hearing it.
    Tap({540, 50});  // over the UI: the scene is not asked
    EXPECT_TRUE(m_Log.empty());
    EXPECT_TRUE(asked.empty());

    // A drag on a scene object gives the same order of events as one on the UI. There is a single
    // move, hence a single Drag.
    Step([](Input& i) { i.TouchDown(0, {100, 300}); });
    Step([](Input& i) { i.TouchMove(0, {300, 300}); });
    Step([](Input& i) { i.TouchUp(0, {300, 300}); });
    EXPECT_EQ(m_Log, (Names{"Ball.Down", "Ball.BeginDrag", "Ball.Drag", "Ball.Up", "Ball.EndDrag"}));
}

TEST_F(CanvasSystemTest, FingersAreTrackedApartAndAVanishedOneEnds) {
    GameObject& left = MakeImage(m_Canvas.GetGameObject(), "Left", {-300, 0}, {200, 200}).GetGameObject();
    GameObject& right = MakeImage(m_Canvas.GetGameObject(), "Right", {300, 0}, {200, 200}).GetGameObject();
    left.AddComponent<PointerRecorder>();
    right.AddComponent<PointerRecorder>();
    // Both fingers land in the same frame, each on its own image: 540 - 300 = 240 and 540 + 300 =
    // 840.
    Step([](Input& i) {
        i.TouchDown(0, {240, 960});
        i.TouchDown(1, {840, 960});
    });
    // Lifting finger 1 must click Right and leave the press on Left alone.
    Step([](Input& i) { i.TouchUp(1, {840, 960}); });
    // Finger 0 is forgotten by the input (an app switch): it ends without a click.
    m_Input = Input();
    // In this frame the input no longer knows finger 0, and no release was ever reported. The
    // system has to end the press itself, so Left hears Up but no Click.
    Step();
    EXPECT_EQ(m_Log, (Names{"Left.Down", "Right.Down", "Right.Up", "Right.Click", "Left.Up"}));
}

TEST_F(CanvasSystemTest, NoInputMeansNoEventsAndOneWarning) {
    ScopedLogCapture log;
    // A runtime of its own, in which the system is never given an input.
    Runtime runtime;
    CanvasSystem& system = runtime.AddSystem(std::make_unique<CanvasSystem>());
    runtime.GetScene().CreateObject("Canvas").AddComponent<Canvas>();
    // Two frames and one line in the log: the warning must not repeat with every frame.
    runtime.Frame(FRAME);
    runtime.Frame(FRAME);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("SetInput"));
    // Asking for hits works without an input as well, and finds nothing because the canvas holds
    // no graphics.
    EXPECT_TRUE(system.RaycastAll({540, 960}).empty());
}

}  // namespace
}  // namespace keldra::engine
