/*
 * Runs JSON input scripts through the parser and the input system and checks what a game would
 * read on each frame. The parsed script goes into a ScriptInputSource owned by an InputSystem, and
 * each poll moves it on by one frame. The playback tests mostly turn the visible state into one
 * short string per frame and compare whole lists, so a phase that comes a frame early or late
 * shows up. Bad scripts must already fail at parsing or loading, with a message that names the
 * file.
 */
#include <gtest/gtest.h>

#include "engine/input/InputTestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "support/TempFolder.h"

namespace keldra::engine {
namespace {

// Gives "-" when the finger has no touch, otherwise phase and position, as in "MOVED@280,310
// d10,10". The part after "d" is the movement since the last frame and is left out when it is
// zero.
std::string DescribeTouch(const Input& input, int fingerId) {
    const Touch* touch = input.FindTouch(fingerId);
    if (touch == nullptr) return "-";
    // The cast cuts off fractions, so scripts used with this helper should land on whole pixels.
    auto number = [](float value) { return std::to_string(static_cast<int>(value)); };
    return std::string(PhaseName(touch->phase)) + "@" + number(touch->position.x) + "," +
           number(touch->position.y) +
           (touch->deltaPosition == Vec2{}
                ? ""
                : " d" + number(touch->deltaPosition.x) + "," + number(touch->deltaPosition.y));
}

// Expects a valid script. The check is EXPECT_TRUE because the ASSERT macros return without a
// value and cannot be used in a function that returns one.
InputSystem SystemFor(std::string_view script) {
    auto parsed = ParseInputScript(script, "scripts/test.json");
    EXPECT_TRUE(parsed) << parsed.ErrorMessage();
    return InputSystem(std::make_unique<ScriptInputSource>(std::move(parsed.Value())));
}

// One description per frame, from the first PollInput on.
template <class Describe>
std::vector<std::string> RunFrames(InputSystem& system, int frames, Describe describe) {
    std::vector<std::string> seen;
    // The first poll plays script frame 0, so element i of the result describes script frame i. A
    // system that has already been polled would shift this.
    for (int frame = 0; frame < frames; ++frame) {
        system.PollInput();
        seen.push_back(describe(system.GetInput()));
    }
    return seen;
}

TEST(ScriptInputSourceTest, TouchPhasesFollowTheScriptFrameByFrame) {
    InputSystem system = SystemFor(R"([
        {"frame": 1, "touch": "down", "finger": 0, "x": 270, "y": 300},
        {"frame": 2, "touch": "move", "finger": 0, "x": 280, "y": 310},
        {"frame": 4, "touch": "up", "finger": 0},
        {"frame": 6, "touch": "down", "x": 50, "y": 60},
        {"frame": 6, "touch": "up"}
    ])");
    // Frame 3 has no step, so the finger rests as STATIONARY, and the lift on frame 4 keeps the
    // last position. The down and up on frame 6 do not merge: BEGAN shows on frame 6 and ENDED is
    // put off to frame 7, so the tap can be seen. Those two steps name no finger and so mean
    // finger 0.
    auto frames = RunFrames(system, 9, [](const Input& input) { return DescribeTouch(input, 0); });
    EXPECT_EQ(frames,
              (std::vector<std::string>{"-", "BEGAN@270,300", "MOVED@280,310 d10,10", "STATIONARY@280,310",
                                        "ENDED@280,310", "-", "BEGAN@50,60", "ENDED@50,60", "-"}));
}

TEST(ScriptInputSourceTest, DragGoesDownMovesInEqualStepsAndLifts) {
    InputSystem system = SystemFor(R"([
        {"frame": 0, "drag": {"from": [100, 400], "to": [400, 100], "frames": 3}, "finger": 2},
        {"frame": 1, "touch": "down", "finger": 0, "x": 5, "y": 5}
    ])");
    // From (100, 400) to (400, 100) in 3 frames is a step of (100, -100) each. The count covers
    // the moves only: the finger goes down on frame 0, moves on frames 1 to 3 and lifts on frame
    // 4. Finger 0 runs beside it undisturbed.
    auto frames = RunFrames(system, 6, [](const Input& input) {
        return DescribeTouch(input, 2) + " | " + DescribeTouch(input, 0);
    });
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "BEGAN@100,400 | -",
                          "MOVED@200,300 d100,-100 | BEGAN@5,5",
                          "MOVED@300,200 d100,-100 | STATIONARY@5,5",
                          "MOVED@400,100 d100,-100 | STATIONARY@5,5",
                          "ENDED@400,100 | STATIONARY@5,5",
                          "- | STATIONARY@5,5",
                      }));

    InputSystem mouse = SystemFor(
        R"([{"frame": 0, "drag": {"from": [0, 0], "to": [20, 0], "frames": 2}, "button": "left"}])");
    // Two moves of 10 pixels follow the press on frame 0, and the button comes up on frame 3 with
    // the pointer still at 20. The frame of the press reads as both down and held, the frame of
    // the release as up only.
    auto mouseFrames = RunFrames(mouse, 4, [](const Input& input) {
        return std::to_string(static_cast<int>(input.MousePosition().x)) +
               (input.GetMouseButtonDown(MouseButton::LEFT) ? " down" : "") +
               (input.GetMouseButton(MouseButton::LEFT) ? " held" : "") +
               (input.GetMouseButtonUp(MouseButton::LEFT) ? " up" : "");
    });
    EXPECT_EQ(mouseFrames, (std::vector<std::string>{"0 down held", "10 held", "20 held", "20 up"}));
}

TEST(ScriptInputSourceTest, MouseButtonsGoDownStayHeldAndComeUp) {
    InputSystem system = SystemFor(R"([
        {"frame": 0, "mouse": "move", "x": 10, "y": 20},
        {"frame": 1, "mouse": "down", "button": "left", "x": 540, "y": 960},
        {"frame": 2, "mouse": "down", "button": "right"},
        {"frame": 3, "mouse": "up", "button": "left", "x": 600, "y": 900},
        {"frame": 4, "mouse": "up", "button": "right"}
    ])");
    // The right button's steps give no position, so the pointer stays where the last step left it:
    // 540,960 on frame 2 and 600,900 on frame 4. A press or release that does carry x and y moves
    // the pointer on the same frame.
    auto frames = RunFrames(system, 6, [](const Input& input) {
        std::string text = std::to_string(static_cast<int>(input.MousePosition().x)) + "," +
                           std::to_string(static_cast<int>(input.MousePosition().y));
        // The fixed order, left before right, decides how the expected strings are written when
        // both buttons have something to show.
        for (auto [button, name] :
             {std::pair{MouseButton::LEFT, " L"}, std::pair{MouseButton::RIGHT, " R"}}) {
            if (input.GetMouseButtonDown(button)) text += std::string(name) + "down";
            if (input.GetMouseButton(button)) text += std::string(name) + "held";
            if (input.GetMouseButtonUp(button)) text += std::string(name) + "up";
        }
        return text;
    });
    EXPECT_EQ(frames, (std::vector<std::string>{"10,20", "540,960 Ldown Lheld", "540,960 Lheld Rdown Rheld",
                                                "600,900 Lup Rheld", "600,900 Rup", "600,900"}));
}

TEST(ScriptInputSourceTest, KeyPressIsDownForOneFrameUnderItsSdlName) {
    InputSystem system = SystemFor(R"([
        {"frame": 1, "key": "space", "action": "press"},
        {"frame": 3, "key": "Escape", "action": "down"},
        {"frame": 5, "key": "Escape", "action": "up"}
    ])");
    // A press is a down on its own frame and an up on the next, here frames 1 and 2. Script names
    // ignore case: "space" is read back as "Space". Escape, sent as separate steps, stays held on
    // frame 4 in between.
    auto frames = RunFrames(system, 7, [](const Input& input) {
        std::string text;
        for (const char* key : {"Space", "Escape"}) {
            if (input.GetKeyDown(key)) text += std::string(key) + " down ";
            if (input.GetKey(key)) text += std::string(key) + " held ";
            if (input.GetKeyUp(key)) text += std::string(key) + " up ";
        }
        return text;
    });
    EXPECT_EQ(frames,
              (std::vector<std::string>{"", "Space down Space held ", "Space up ", "Escape down Escape held ",
                                        "Escape held ", "Escape up ", ""}));
}

TEST(ScriptInputSourceTest, FramesCountFromTheFirstPollOfTheRuntime) {
    Runtime runtime;
    auto parsed = ParseInputScript(R"([{"frame": 2, "touch": "down", "x": 1, "y": 1}])", "scripts/late.json");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    runtime.Frame(1.0 / 60);  // before the input system exists: not a frame of the script
    InputSystem& system = runtime.AddSystem(std::make_unique<InputSystem>());
    // The system takes ownership of the source and hands back a reference, which lets the test ask
    // the script for its progress. The reference is good only while the system keeps this source.
    auto& script = system.SetSource(std::make_unique<ScriptInputSource>(std::move(parsed.Value())));
    // This is the frame number of the last step, not the number of steps.
    EXPECT_EQ(script.LastFrame(), 2);
    // These are script frames 0 and 1. If the runtime frame before the system existed had counted,
    // the touch would already appear in the second pass.
    for (int frame = 0; frame < 2; ++frame) {
        runtime.Frame(1.0 / 60);
        EXPECT_EQ(system.GetInput().TouchCount(), 0);
    }
    EXPECT_FALSE(script.IsFinished());
    runtime.Frame(1.0 / 60);
    EXPECT_EQ(system.GetInput().TouchCount(), 1);
    // Finished means that no steps are left to play. The finger is still down at this point.
    EXPECT_TRUE(script.IsFinished());
}

TEST(ScriptInputSourceTest, BadScriptsFailWithTheFileAndTheStep) {
    // One faulty script and the exact message it must give.
    struct Row {
        const char* script;
        const char* expected;  // the whole message after "scripts/bad.json: "
    };
    // Steps are numbered from 0 in the messages. Parsing follows which fingers, buttons and keys
    // are down, so a step can fail because of an earlier one. In the last row a drag of 5 frames
    // from frame 0 holds finger 0 until it lifts on frame 6, so a touch down on frame 3 is
    // refused. Several rows also fix which complaint wins: a step with both touch and mouse is
    // told about that, not about its missing x and y.
    const Row rows[] = {
        {R"([{"frame": 1,}])",
         "not valid JSON (line 1, column 14: syntax error while parsing object key - unexpected '}'; "
         "expected "
         "string literal)"},
        {R"({"frame": 1})", "expected a list of steps, got object"},
        {"[1]", "step 0: expected an object, got number"},
        {R"([{"frame": 1}])", "step 0: a step needs one of touch, mouse, key or drag"},
        {R"([{"frame": 1, "touch": "down", "mouse": "down"}])",
         "step 0: a step does one thing; it has both 'touch' and 'mouse'"},
        {R"([{"touch": "down", "x": 1, "y": 1}])", "step 0: 'frame' is missing"},
        {R"([{"frame": "1", "touch": "down", "x": 1, "y": 1}])",
         "step 0: 'frame' must be a whole number, got string"},
        {R"([{"frame": 1.5, "touch": "down", "x": 1, "y": 1}])",
         "step 0: 'frame' must be a whole number, got number"},
        {R"([{"frame": -1, "touch": "down", "x": 1, "y": 1}])",
         "step 0: 'frame' must be between 0 and 100000000"},
        {R"([{"frame": 5, "touch": "down", "x": 1, "y": 1}, {"frame": 3, "touch": "up"}])",
         "step 1: 'frame' goes backwards (3 after 5)"},
        {R"([{"frame": 1, "touch": "down", "x": 1, "y": 1, "fingr": 1}])",
         "step 0: unknown key 'fingr' (a touch step takes frame, touch, finger, x, y)"},
        {R"([{"frame": 1, "touch": "tap", "x": 1, "y": 1}])",
         "step 0: unknown 'touch' 'tap' (expected down, move, up, cancel)"},
        {R"([{"frame": 1, "touch": "down"}])", "step 0: a touch down needs 'x' and 'y'"},
        {R"([{"frame": 1, "touch": "down", "x": 1}])", "step 0: 'x' without 'y'"},
        {R"([{"frame": 1, "touch": "down", "x": "1", "y": 1}])", "step 0: 'x' must be a number, got string"},
        {R"([{"frame": 1, "touch": "down", "x": 1, "y": 1e300}])",
         "step 0: 'y' must be within 100000 pixels of the origin"},
        {R"([{"frame": 1, "touch": "down", "finger": 10, "x": 1, "y": 1}])",
         "step 0: 'finger' must be a whole number from 0 to 9"},
        {R"([{"frame": 1, "touch": "down", "x": 1, "y": 1}, {"frame": 2, "touch": "up", "finger": 1}])",
         "step 1: finger 1 is not down"},
        {R"([{"frame": 1, "touch": "down", "x": 1, "y": 1}, {"frame": 2, "touch": "down", "x": 1, "y": 1}])",
         "step 1: finger 0 is already down"},
        {R"([{"frame": 1, "touch": "move", "x": 1, "y": 1}])", "step 0: finger 0 is not down"},
        {R"([{"frame": 1, "mouse": "down"}])", "step 0: 'button' is missing"},
        {R"([{"frame": 1, "mouse": "down", "button": "centre"}])",
         "step 0: unknown 'button' 'centre' (expected left, right, middle)"},
        {R"([{"frame": 1, "mouse": "move", "button": "left", "x": 1, "y": 1}])",
         "step 0: a mouse move takes no 'button'"},
        {R"([{"frame": 1, "mouse": "move"}])", "step 0: a mouse move needs 'x' and 'y'"},
        {R"([{"frame": 1, "mouse": "up", "button": "left"}])", "step 0: the left button is not down"},
        {R"([{"frame": 1, "key": "Spce", "action": "press"}])", "step 0: unknown key name 'Spce'"},
        {R"([{"frame": 1, "key": 32, "action": "press"}])", "step 0: 'key' must be text, got number"},
        {R"([{"frame": 1, "key": "Space"}])", "step 0: 'action' is missing"},
        {R"([{"frame": 1, "key": "Space", "action": "down"}, {"frame": 1, "key": "space", "action": "press"}])",
         "step 1: key 'Space' is already down"},
        {R"([{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 0}}])",
         "step 0: 'frames' must be a whole number from 1 to 3600"},
        {R"([{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 100000}}])",
         "step 0: 'frames' must be a whole number from 1 to 3600"},
        {R"([{"frame": 1, "drag": {"from": [0, 0], "frames": 2}}])", "step 0: 'drag' needs 'to'"},
        {R"([{"frame": 1, "drag": {"from": [0], "to": [1, 1], "frames": 2}}])",
         "step 0: 'from' must be [x, y]"},
        {R"([{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 2, "speed": 3}}])",
         "step 0: unknown key 'speed' ('drag' takes from, to, frames)"},
        {R"([{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 2}, "finger": 0, "button": "left"}])",
         "step 0: a drag is by a finger or a button, not both"},
        {R"([{"frame": 1, "drag": [0, 0]}])", "step 0: 'drag' must be an object, got array"},
        {R"([{"frame": 0, "drag": {"from": [0, 0], "to": [1, 1], "frames": 5}}, {"frame": 3, "touch": "down", "x": 1, "y": 1}])",
         "step 1: finger 0 is already down"},
    };
    for (const Row& row : rows) {
        // Adds the script to any failure inside the loop body, since the line number alone would
        // not tell the rows apart.
        SCOPED_TRACE(row.script);
        auto parsed = ParseInputScript(row.script, "scripts/bad.json");
        // Stops the test at a script that wrongly parses, because there is no error message to
        // compare then. A wrong message only marks the row and lets the others run.
        ASSERT_FALSE(parsed);
        // The whole text is compared, so rewording a message means changing its row. The first row
        // also carries the JSON parser's own wording and column number.
        EXPECT_EQ(parsed.ErrorMessage(), std::string("scripts/bad.json: ") + row.expected);
    }
}

TEST(ScriptInputSourceTest, LoadsFromAFileAndNamesItInErrors) {
    keldra::testing::TempFolder temporary;
    const std::filesystem::path& folder = temporary.Path();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the script is loaded.
    std::ofstream(folder / "tap.json")
        << R"([{"frame": 0, "touch": "down", "x": 1, "y": 2}, {"frame": 0, "touch": "up"}])";
    std::ofstream(folder / "broken.json") << R"([{"frame": 0, "touch": "up"}])";
    // Creates an empty file, because resize_file works only on one that exists. Growing it to one
    // byte over the limit spares the test from writing 4 MiB.
    std::ofstream(folder / "huge.json").close();
    std::filesystem::resize_file(folder / "huge.json", MAX_INPUT_SCRIPT_BYTES + 1);

    auto tap = LoadInputScript(folder / "tap.json");
    ASSERT_TRUE(tap) << tap.ErrorMessage();
    // Steps on the same frame stay separate events. They are spread over frames only when the
    // script is played.
    EXPECT_EQ(tap->Events().size(), 2u);
    auto broken = LoadInputScript(folder / "broken.json");
    ASSERT_FALSE(broken);
    // The message is the same as for parsed text, with the full path in front.
    EXPECT_EQ(broken.ErrorMessage(), (folder / "broken.json").string() + ": step 0: finger 0 is not down");
    auto missing = LoadInputScript(folder / "missing.json");
    ASSERT_FALSE(missing);
    // rfind with start position 0 can match only at the beginning, so this asks whether the
    // message starts with the path. The reason after it is left open.
    EXPECT_EQ(missing.ErrorMessage().rfind((folder / "missing.json").string(), 0), 0u)
        << missing.ErrorMessage();
    auto huge = LoadInputScript(folder / "huge.json");
    ASSERT_FALSE(huge);
    // The file holds only zero bytes and is no valid JSON either. Getting the size message shows
    // that the size is judged before the content.
    EXPECT_NE(huge.ErrorMessage().find("larger than 4 MiB"), std::string::npos) << huge.ErrorMessage();
}

}  // namespace
}  // namespace keldra::engine
