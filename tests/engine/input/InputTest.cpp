/*
 * Feeds raw touch, mouse and key events to Input and checks what can be read from it frame by
 * frame. An event that would hide a change already visible in the current frame, such as a release
 * right after its press, waits until a later BeginFrame. Fingers and keys wait separately from
 * each other, while mouse moves and buttons keep one common order. Tests call BeginFrame before
 * sending events, and again to step to the next frame.
 */
#include <gtest/gtest.h>

#include "engine/input/InputTestSupport.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace keldra::engine {
namespace {

// "BEGAN@10,20" for finger 0, "" when it is not there.
std::string Describe(const Input& input, int fingerId = 0) {
    const Touch* touch = input.FindTouch(fingerId);
    if (touch == nullptr) return "";
    // The casts keep the text short: to_string on a float would give "10.000000". Fractions are
    // dropped, so rows use whole positions.
    return std::string(PhaseName(touch->phase)) + "@" + std::to_string(static_cast<int>(touch->position.x)) +
           "," + std::to_string(static_cast<int>(touch->position.y));
}

// The first entry describes the current frame as it stands, so three frames mean two BeginFrame
// calls. Calling BeginFrame first would lose the frame in which the events arrived.
std::vector<std::string> FramesOf(Input& input, int frames, int fingerId = 0) {
    std::vector<std::string> seen{Describe(input, fingerId)};
    for (int frame = 1; frame < frames; ++frame) {
        input.BeginFrame();
        seen.push_back(Describe(input, fingerId));
    }
    return seen;
}

TEST(InputTest, ChangesWithinOneFramePlayOutOneChangePerFrame) {
    struct Row {
        const char* description;
        // A plain function pointer is enough because the lambdas in the rows capture nothing.
        void (*events)(Input&);
        std::vector<std::string> frames;
    };
    const Row rows[] = {
        {"a tap between two frames",
         [](Input& input) {
             input.TouchDown(0, {10, 20});
             input.TouchUp(0, {10, 20});
         },
         {"BEGAN@10,20", "ENDED@10,20", ""}},
        {"a touch that began shows where it went down; the move follows",
         [](Input& input) {
             // The move does not touch the BEGAN frame; it shows up one frame later, and with no
             // further events the finger then turns STATIONARY.
             input.TouchDown(0, {10, 20});
             input.TouchMove(0, {30, 20});
         },
         {"BEGAN@10,20", "MOVED@30,20", "STATIONARY@30,20"}},
        {"a quick swipe",
         [](Input& input) {
             // The move and the release both wait for the BEGAN frame to pass and are then applied
             // together, so the second frame reads ENDED at 50 and the stop at 30 is not seen.
             input.TouchDown(0, {10, 20});
             input.TouchMove(0, {30, 20});
             input.TouchUp(0, {50, 20});
         },
         {"BEGAN@10,20", "ENDED@50,20", ""}},
        {"a double tap between two frames",
         [](Input& input) {
             // The same finger id goes down twice. The second touch has to wait until the ENDED
             // frame of the first has been shown, so four changes take four frames.
             input.TouchDown(0, {10, 20});
             input.TouchUp(0, {10, 20});
             input.TouchDown(0, {12, 22});
             input.TouchUp(0, {12, 22});
         },
         {"BEGAN@10,20", "ENDED@10,20", "BEGAN@12,22", "ENDED@12,22", ""}},
        {"a cancel right after the touch began",
         [](Input& input) {
             // The third argument marks the release as a cancel, which changes the final phase but
             // not the timing.
             input.TouchDown(0, {10, 20});
             input.TouchUp(0, {10, 20}, true);
         },
         {"BEGAN@10,20", "CANCELED@10,20", ""}},
        {"moves and ups of a finger that is not down",
         [](Input& input) {
             input.TouchMove(0, {10, 20});
             input.TouchUp(0, {10, 20});
         },
         {"", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        // A new Input per row, so no finger or waiting event carries over.
        Input input;
        input.BeginFrame();
        row.events(input);
        EXPECT_EQ(FramesOf(input, static_cast<int>(row.frames.size())), row.frames);
        EXPECT_EQ(input.WaitingEventCount(), 0u);
    }
}

TEST(InputTest, DeltasAndFingersAreKeptApart) {
    Input input;
    input.BeginFrame();
    input.TouchDown(0, {10, 10});
    input.TouchDown(1, {100, 100});
    // Finger 1's release waits behind its own press, so the finger still counts in this frame,
    // reads ENDED in the next and is gone in the one after.
    input.TouchUp(1, {100, 100});
    ASSERT_EQ(input.TouchCount(), 2) << "a second finger's tap does not wait for the first";
    EXPECT_EQ(input.FindTouch(0)->deltaPosition, Vec2{});

    input.BeginFrame();
    input.TouchMove(0, {15, 10});
    input.TouchMove(0, {25, 12});
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::MOVED);
    // From (10, 10) through (15, 10) to (25, 12): (5, 0) and (10, 2) make (15, 2).
    EXPECT_EQ(input.FindTouch(0)->deltaPosition, (Vec2{15, 2})) << "moves within a frame add up";
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::ENDED);

    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(0)->deltaPosition, Vec2{});
    EXPECT_EQ(input.FindTouch(1), nullptr);
}

TEST(InputTest, AClickIsDownInOneFrameAndUpInTheNextWhereItHappened) {
    Input input;
    input.BeginFrame();
    // This move comes before the press and applies at once. The later move would shift the place
    // of the press, so it waits, and everything after it waits too.
    input.MouseMove({100, 200});
    input.MouseButtonChange(MouseButton::LEFT, true);
    input.MouseMove({140, 230});
    input.MouseButtonChange(MouseButton::LEFT, false);
    input.MouseButtonChange(MouseButton::RIGHT, true);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::LEFT));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::LEFT));
    EXPECT_FALSE(input.GetMouseButtonUp(MouseButton::LEFT));
    EXPECT_EQ(input.MousePosition(), (Vec2{100, 200})) << "the press frame shows the press position";
    EXPECT_FALSE(input.GetMouseButton(MouseButton::RIGHT)) << "it came after the move, so it waits with it";

    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(MouseButton::LEFT));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::LEFT));
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::LEFT));
    EXPECT_EQ(input.MousePosition(), (Vec2{140, 230}));
    // Measured from the position shown in the previous frame: (140 - 100, 230 - 200).
    EXPECT_EQ(input.MouseDelta(), (Vec2{40, 30}));
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::RIGHT));

    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonUp(MouseButton::LEFT));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::RIGHT));
    EXPECT_EQ(input.MouseDelta(), Vec2{});

    // Buttons the engine does not know are never read or written out of range.
    auto unknown = static_cast<MouseButton>(7);
    input.MouseButtonChange(unknown, true);
    EXPECT_FALSE(input.GetMouseButton(unknown));
    EXPECT_FALSE(input.GetMouseButtonDown(unknown));
}

// Space's release waits for the next frame because its press is still on show, while R's press has
// nothing to wait for.
TEST(InputTest, AKeyTappedBetweenFramesIsDownThenUp) {
    Input input;
    input.BeginFrame();
    input.KeyChange("Space", true);
    input.KeyChange("Space", false);
    input.KeyChange("R", true);
    EXPECT_TRUE(input.GetKeyDown("Space"));
    EXPECT_TRUE(input.GetKey("Space"));
    EXPECT_TRUE(input.GetKeyDown("R")) << "other keys do not wait";
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp("Space"));
    EXPECT_FALSE(input.GetKey("Space"));
    EXPECT_TRUE(input.GetKey("R"));
    input.KeyChange("R", true);  // a repeat of a held key is nothing new
    EXPECT_FALSE(input.GetKeyDown("R"));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp("Space"));
}

TEST(InputTest, CancelAllLetsGoOfEverything) {
    Input input;
    input.BeginFrame();
    input.TouchDown(0, {1, 1});
    input.MouseButtonChange(MouseButton::LEFT, true);
    input.KeyChange("Space", true);
    // Moves past the press frame first. The presses have then been seen, so the releases from
    // CancelAll are visible at once, in the same frame.
    input.BeginFrame();
    input.CancelAll();
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::CANCELED);
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::LEFT));
    EXPECT_TRUE(input.GetKeyUp("Space"));
    // The canceled touch and the released inputs stay readable for one frame and are cleared here.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(MouseButton::LEFT));
    EXPECT_FALSE(input.GetKey("Space"));
}

// Sends 20000 events without starting a new frame. The first press is shown and the rest pile up
// behind it until the bound is reached; the whole flood leaves one log line, not one per event.
TEST(InputTest, AFloodOfEventsIsHeldWithinItsBound) {
    ScopedLogCapture log;
    Input input;
    input.BeginFrame();
    for (int tap = 0; tap < 10000; ++tap) {
        input.TouchDown(0, {1, 1});
        input.TouchUp(0, {1, 1});
    }
    EXPECT_LE(input.WaitingEventCount(), Input::MAX_WAITING_EVENTS);
    EXPECT_EQ(input.TouchCount(), 1) << "one finger stays one touch";
    EXPECT_EQ(log.Lines().size(), 1u);
    // The frame limit makes the test end with a failure, not a hang, if the queue does not drain.
    for (int frame = 0; frame < 1000 && input.WaitingEventCount() > 0; ++frame) input.BeginFrame();
    EXPECT_EQ(input.WaitingEventCount(), 0u);
}

}  // namespace
}  // namespace keldra::engine
