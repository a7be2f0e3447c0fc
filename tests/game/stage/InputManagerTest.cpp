/*
 * Feeds scripted finger and mouse events to an InputManager and checks the start, update and end
 * callbacks it sends, then checks the static reads of TouchManager. The touch helpers put in one
 * event and run a frame, and the callbacks append their kind, position and frame number to one
 * log, which the tests compare with the expected order. The hold control is replaced by a static
 * flag that the manager reads through a static function, so SetUp resets both. Tests that loop
 * over rows keep one manager for all rows, so a row must clear the log first and leave no finger
 * down.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "game/stage/InputManager.h"
#include "game/stage/TouchManager.h"
#include "tests/game/stage/DrawingFixture.h"

namespace keldra {
namespace {

using engine::Vec2;
using testing::StrokeLog;

// Static, so that HoldPressed can read it without a fixture object; it outlives a test and needs
// the reset in SetUp.
bool s_HoldPressed = false;
bool HoldPressed() {
    return s_HoldPressed;
}

// The input manager alone, its callbacks written down.
class InputManagerTest : public testing::DrawingFixture {
protected:
    void SetUp() override {
        s_HoldPressed = false;
        // Shared by the whole class and set again for each test, which also undoes the nullptr
        // that one test leaves here.
        InputManager::s_IsHoldPressed = &HoldPressed;
        m_Input = &GetScene().CreateObject("GameStateManager").AddComponent<InputManager>();
        // The frame number is read when the callback runs, not when it is registered, so an entry
        // tells in which frame the manager sent it.
        auto record = [this](const char* kind) {
            return [this, kind](Vec2 position) { m_Log.entries.push_back({kind, position, FrameCount()}); };
        };
        // The order is start, end, update, not the order of a stroke; swapping the last two would
        // log moves as ends.
        m_Input->RegisterOnInput(record("start"), record("end"), record("update"));
        m_Input->SetIsActive(true);
    }

    // Each helper runs a frame of its own, so two calls in a row are two frames. Events that must
    // share a frame go into one Step with a lambda.
    void TouchDown(Vec2 at, int finger = 0) {
        Step([&](engine::Input& input) { input.TouchDown(finger, at); });
    }
    void TouchMove(Vec2 to, int finger = 0) {
        Step([&](engine::Input& input) { input.TouchMove(finger, to); });
    }
    void TouchUp(Vec2 at, int finger = 0) {
        Step([&](engine::Input& input) { input.TouchUp(finger, at); });
    }

    // A canvas with one button-sized image; the UI hit test finds it at its screen rect.
    engine::GameObject& AddUiImage(Vec2 canvasCentre, Vec2 size) {
        engine::GameObject& canvasObject = GetScene().CreateObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        engine::GameObject& button = GetScene().CreateObject("Button", &canvasObject.GetTransform());
        auto& rect = button.AddComponent<engine::RectTransform>();
        // With both anchors in one corner, the size delta is the whole size: centre {100, 100} and
        // size {200, 200} cover 0 to 200 on both axes, so {400, 700} is open ground.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetAnchoredPosition(canvasCentre);
        rect.SetSizeDelta(size);
        button.AddComponent<engine::Image>();
        return button;
    }

    StrokeLog m_Log;
};

TEST_F(InputManagerTest, ATapOfOneFrameStartsInThatFrameAndEndsInTheNextAtTheSamePlace) {
    struct Row {
        const char* what;
        std::function<void(engine::Input&, Vec2)> press, release;
    };
    const Row rows[] = {
        {"finger", [](engine::Input& input, Vec2 at) { input.TouchDown(0, at); },
         [](engine::Input& input, Vec2 at) { input.TouchUp(0, at); }},
        {"mouse",
         [](engine::Input& input, Vec2 at) {
             // A button event carries no position, so the mouse is moved first; the release then
             // ends the tap at that same place.
             input.MouseMove(at);
             input.MouseButtonChange(engine::MouseButton::LEFT, true);
         },
         [](engine::Input& input, Vec2) { input.MouseButtonChange(engine::MouseButton::LEFT, false); }},
    };
    for (const Row& row : rows) {
        m_Log.entries.clear();
        const Vec2 at{120, 340};
        // Down and up between two frames: the engine shows the press in one frame, the release
        // in the next.
        Step([&](engine::Input& input) {
            row.press(input, at);
            row.release(input, at);
        });
        // Read after the step, so it is the number of the frame that just ran and must hold the
        // start. The three frames after it give a stray update or second end time to show up.
        const int64_t pressFrame = FrameCount();
        Steps(3);
        ASSERT_EQ(m_Log.Kinds(), (std::vector<std::string>{"start", "end"})) << row.what;
        EXPECT_EQ(m_Log.entries[0].frame, pressFrame) << row.what;
        EXPECT_EQ(m_Log.entries[1].frame, pressFrame + 1) << row.what;
        EXPECT_EQ(m_Log.entries[0].position, at) << row.what;
        EXPECT_EQ(m_Log.entries[1].position, at) << row.what;
    }
}

TEST_F(InputManagerTest, AHeldFingerUpdatesEveryFrameAndEndsWhereItWasLastDown) {
    TouchDown({10, 10});
    TouchMove({20, 30});
    Step();  // resting: still an update
    EXPECT_TRUE(m_Input->IsInputting());
    EXPECT_EQ(m_Input->GetInputPosition(), (Vec2{20, 30}));
    // Lifted after a last move in the same frame: the end is where it left the screen.
    Step([](engine::Input& input) {
        input.TouchMove(0, {40, 50});
        input.TouchUp(0, {40, 50});
    });
    Steps(2);
    // The move and the resting frame are the two updates; the move and lift that share a frame add
    // only the end, not a third update.
    EXPECT_EQ(m_Log.Kinds(), (std::vector<std::string>{"start", "update", "update", "end"}));
    EXPECT_EQ(m_Log.entries.back().position, (Vec2{40, 50}));
    // The start position stays readable after the stroke has ended.
    EXPECT_EQ(m_Input->GetInputStartPosition(), (Vec2{10, 10}));
    EXPECT_FALSE(m_Input->IsInputting());
}

TEST_F(InputManagerTest, OnlyTheFirstTouchStartsAStroke) {
    // Finger 0 rests on the hold control while it is held: no stroke.
    AddUiImage({100, 100}, {200, 200});
    s_HoldPressed = true;
    TouchDown({100, 100}, 0);
    // A second finger on open ground does not draw either, nor once it is the only one left.
    TouchDown({400, 700}, 1);
    // Moving finger 1, then lifting finger 0, gives the manager two chances to take up the wrong
    // finger; one that looked for whichever touch is still down would start a stroke here.
    TouchMove({420, 720}, 1);
    TouchUp({100, 100}, 0);
    Steps(2);
    EXPECT_TRUE(m_Log.entries.empty());
    EXPECT_FALSE(m_Input->IsInputting());
}

TEST_F(InputManagerTest, ATouchOnUiIsNoStrokeOnlyWhileTheHoldControlIsHeld) {
    struct Row {
        bool onUi;
        bool holdPressed;
        bool strokes;
    };
    // Only UI and hold together refuse a stroke. The row {true, false, true} shows that a plain
    // image does not block one by itself, unlike the button in the next test.
    const Row rows[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
    AddUiImage({100, 100}, {200, 200});
    for (const Row& row : rows) {
        m_Log.entries.clear();
        s_HoldPressed = row.holdPressed;
        const Vec2 at = row.onUi ? Vec2{100, 100} : Vec2{400, 700};
        TouchDown(at);
        TouchUp(at);
        // One more frame, so that a late end falls into this row's log and not into the next
        // one's.
        Step();
        EXPECT_EQ(!m_Log.entries.empty(), row.strokes)
            << "on UI " << row.onUi << ", hold " << row.holdPressed;
    }
}

// The shop, restart, skip and garden buttons: their press must not also start a stroke, or the
// panel they open finds the game at drawing speed with the pen up.
TEST_F(InputManagerTest, APressOnAButtonIsNeverAStrokeUnlessTheButtonIsOff) {
    struct Row {
        bool interactable;
        bool holdPressed;
        bool strokes;
    };
    // A working button refuses the stroke whether or not hold is pressed. Switched off it counts
    // as plain UI, so with hold released the stroke starts.
    const Row rows[] = {{true, false, false}, {true, true, false}, {false, false, true}};
    engine::GameObject& buttonObject = AddUiImage({100, 100}, {200, 200});
    // The press lands on the button's label, a child of the button.
    engine::GameObject& label = GetScene().CreateObject("Label", &buttonObject.GetTransform());
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    // Stretched over the button, so the press hits the label first and the button has to be found
    // through the label's parent.
    labelRect.SetAnchors({0, 0}, {1, 1});
    label.AddComponent<engine::Image>();
    auto& button = buttonObject.AddComponent<engine::Button>();
    for (const Row& row : rows) {
        m_Log.entries.clear();
        button.SetInteractable(row.interactable);
        s_HoldPressed = row.holdPressed;
        TouchDown({100, 100});
        TouchUp({100, 100});
        Step();
        EXPECT_EQ(!m_Log.entries.empty(), row.strokes)
            << "interactable " << row.interactable << ", hold " << row.holdPressed;
    }
}

TEST_F(InputManagerTest, AStrokeStartsWithNoHoldSeamSet) {
    AddUiImage({100, 100}, {200, 200});
    // No function must count as hold not pressed, so a press on the image starts a stroke.
    InputManager::s_IsHoldPressed = nullptr;
    TouchDown({100, 100});
    EXPECT_EQ(m_Log.Kinds(), (std::vector<std::string>{"start"}));
}

TEST_F(InputManagerTest, PausingMidStrokeFreezesItUntilInputComesBack) {
    struct Row {
        bool liftedDuringPause;
        std::vector<std::string> afterResume;
        Vec2 resumedAt;
    };
    // A finger still down goes on from where it is; a lifted one ends where it was last seen
    // before the pause.
    const Row rows[] = {{false, {"update"}, {30, 30}}, {true, {"end"}, {20, 20}}};
    for (const Row& row : rows) {
        m_Log.entries.clear();
        TouchDown({10, 10});
        TouchMove({20, 20});
        m_Input->SetIsActive(false);
        TouchMove({30, 30});
        // The lift happens while input is off, so the manager has to notice on its return that the
        // finger is gone.
        if (row.liftedDuringPause) TouchUp({30, 30});
        Steps(3);
        EXPECT_EQ(m_Log.Kinds(), (std::vector<std::string>{"start", "update"})) << "nothing while off";
        // Cleared so that the log shows only what coming back sends: one update or one end, and no
        // second start.
        m_Log.entries.clear();
        m_Input->SetIsActive(true);
        Step();
        ASSERT_EQ(m_Log.Kinds(), row.afterResume);
        EXPECT_EQ(m_Log.entries[0].position, row.resumedAt);
        // The first row's finger is still down; lifting it ends that stroke, so the next row
        // begins with no touch.
        if (!row.liftedDuringPause) TouchUp({30, 30});
        Steps(2);
    }
}

TEST_F(InputManagerTest, TheSameFingerCanTapAgainRightAfterAStroke) {
    // Phones give the next finger down the same identifier; the tap must not be taken for the
    // finger that was down before.
    TouchDown({10, 10});
    TouchUp({10, 10});
    // Comes in the frame right after the lift, again as finger 0, so no empty frame separates the
    // two strokes.
    TouchDown({50, 60});
    TouchUp({50, 60});
    Step();
    EXPECT_EQ(m_Log.Kinds(), (std::vector<std::string>{"start", "end", "start", "end"}));
    // Entry 2 is the second start; {10, 10} here would mean the first tap's touch was used again.
    EXPECT_EQ(m_Log.entries[2].position, (Vec2{50, 60}));
}

TEST_F(InputManagerTest, NothingHappensUntilInputIsEnabled) {
    // SetUp has already turned input on, so it goes off before the first touch.
    m_Input->SetIsActive(false);
    TouchDown({10, 10});
    TouchUp({10, 10});
    EXPECT_TRUE(m_Log.entries.empty());
}

TEST_F(InputManagerTest, TouchManagerReadsTheFirstTouchOnAPhoneAndTheMouseOnADesktop) {
    // Chooses the source of every read below: false reads the touches, true the mouse.
    TouchManager::isDevelopmentEnvironment = false;
    EXPECT_EQ(TouchManager::GetTouch(), TouchInfo::None);
    EXPECT_EQ(TouchManager::GetTouchPosition(), (engine::Vec3{}));
    Step([](engine::Input& input) {
        input.TouchDown(3, {5, 6});
        input.TouchDown(7, {8, 9});
    });
    EXPECT_EQ(TouchManager::GetTouch(), TouchInfo::Began);
    EXPECT_EQ(TouchManager::GetTouchID(), 7) << "the last touch that began this frame";
    EXPECT_EQ(TouchManager::GetTouchPositionID(7), (engine::Vec3{8, 9, 0}));
    // An identifier with no touch gives z -1, which tells it from a real touch at the corner,
    // whose z is 0.
    EXPECT_EQ(TouchManager::GetTouchPositionID(4), (engine::Vec3{0, 0, -1}));
    Step([](engine::Input& input) { input.TouchMove(3, {15, 16}); });
    EXPECT_EQ(TouchManager::GetTouch(), TouchInfo::Moved);
    EXPECT_EQ(TouchManager::GetTouchPosition(), (engine::Vec3{15, 16, 0}));
    // No touch began in this frame, so the answer is 0 although fingers 3 and 7 are the ones down.
    EXPECT_EQ(TouchManager::GetTouchID(), 0);

    TouchManager::isDevelopmentEnvironment = true;
    // Fingers 3 and 7 were never lifted, so None shows that touches are ignored here.
    EXPECT_EQ(TouchManager::GetTouch(), TouchInfo::None) << "the desktop reads only the mouse";
    Step([](engine::Input& input) {
        input.MouseMove({30, 40});
        input.MouseButtonChange(engine::MouseButton::LEFT, true);
    });
    EXPECT_EQ(TouchManager::GetTouch(), TouchInfo::Began);
    Step();
    // A button held without moving the mouse still reads as Moved.
    EXPECT_EQ(TouchManager::GetTouch(), TouchInfo::Moved);
    // The identifier plays no part with the mouse: 99 gets the pointer's position, not the z of
    // -1.
    EXPECT_EQ(TouchManager::GetTouchPositionID(99), (engine::Vec3{30, 40, 0}));
    Step([](engine::Input& input) { input.MouseButtonChange(engine::MouseButton::LEFT, false); });
    EXPECT_EQ(TouchManager::GetTouch(), TouchInfo::Ended);
    Step();
    EXPECT_EQ(TouchManager::GetTouch(), TouchInfo::None);
    // With no button down the position reads zero, although the mouse still rests at {30, 40}.
    EXPECT_EQ(TouchManager::GetTouchPosition(), (engine::Vec3{}));
}

}  // namespace
}  // namespace keldra
