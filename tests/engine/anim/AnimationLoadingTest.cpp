/*
 * Checks the text of the errors that loading animation clip and controller files gives for bad
 * content, and what an Animator does when its controller cannot be loaded. The first test writes a
 * good clip file, then for each row writes a bad file, loads it by name and compares the whole
 * message. The second goes through a template and the runtime's frames instead, and looks at the
 * log and the component. Both use the shared fixture for the temporary content folder and the
 * animation system.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace keldra::engine {
namespace {

using testing::AnimationFixture;

using AnimationLoadingTest = AnimationFixture;

// A clip file around one clip, and a controller around its states, so each row shows only
// what is wrong.
std::string ClipFile(const std::string& clip) {
    // The text goes between the list brackets as it is, so a row can pass two clips with a comma
    // between them, as the row with two clips named A does.
    return R"({"clips": [)" + clip + "]}";
}
// `rest` has to bring the states, and no trailing comma, because the closing brace follows it
// directly. The clips and parameters are fixed here: Go is a trigger and Flag a bool, so a
// transition can name the right parameter with the wrong kind. Rows about the clips or parameters
// themselves write out the whole file instead.
std::string Controller(const std::string& rest) {
    return R"({"clips": ["anim/Good"], "parameters": [{"name": "Go", "type": "TRIGGER"},
              {"name": "Flag", "type": "BOOL"}], )" +
           rest + "}";
}

// Messages are compared in full, so a change of wording, path or suggestion in the loader shows up
// here. A path goes by name where there is one and by index where there is none: a clip without a
// name is clips[0], while one named A is clips/A.
TEST_F(AnimationLoadingTest, BadFilesNameTheFileAndTheField) {
    // Written once, outside the loop, since the controller rows depend on it. Its clip names are
    // the ones that 'Idel' is matched against, and listing the file twice makes Idle a clip found
    // in two places.
    m_Content.Write("anim/Good",
                    R"({"clips": [{"name": "Idle", "length": 1}, {"name": "Open", "length": 1}]})");
    // Files are loaded by short name, such as anim/Bad, but errors give the path with the content
    // folder and the extension.
    const std::string badClip = "content/anim/Bad.json: ";
    const std::string badController = "content/anim/BadController.json: ";
    struct Row {
        // Picks both the file name the text is written under and the loader that reads it.
        bool controller;
        std::string text;
        std::string expected;
    };
    // Rows break one rule at a time. A length of 0 is refused because the clip loops; an event at
    // 1.5 lies past a length of 1; the second key at 0.2 comes before the first at 0.5. The
    // cut-off text is 11 characters long, so its error is at column 12. A hint appears where a
    // known name is close, which is why 'Nope' gets none. The row with the missing clip file
    // expects two lines: the file that failed, then the place that names it.
    const Row rows[] = {
        {false, ClipFile(R"({"name": "A", "length": 1, "lenght": 2})"),
         badClip + "clips/A: unknown key 'lenght' (did you mean 'length'?)"},
        {false, ClipFile(R"({"name": "A"})"), badClip + "clips/A: missing \"length\""},
        {false, ClipFile(R"({"length": 1})"), badClip + "clips[0]: missing \"name\""},
        {false, ClipFile(R"({"name": "A", "length": 0, "loop": true})"),
         badClip + "clips/A/length: a looping clip needs a length above 0"},
        {false, ClipFile(R"({"name": "A", "length": -1})"), badClip + "clips/A/length: must be at least 0"},
        {false, ClipFile(R"({"name": "A", "length": 1}, {"name": "A", "length": 2})"),
         badClip + "clips/A: a second clip of that name in this file"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "curves": [{"component": "Transfrom", "property": "m_LocalScale.x",
                      "keys": [[0, 1]]}]})"),
         badClip + "clips/A/curves[0]/component: nothing of 'Transfrom' can be animated (did you mean "
                   "'Transform'?)"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "m_LocalScal.x",
                      "keys": [[0, 1]]}]})"),
         badClip + "clips/A/curves[0]/property: unknown property 'm_LocalScal.x' of Transform (did you mean "
                   "'m_LocalScale.x'?)"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "m_LocalScale.w",
                      "keys": [[0, 1]]}]})"),
         badClip + "clips/A/curves[0]/property: unknown property 'm_LocalScale.w' of Transform (did you mean "
                   "'m_LocalScale.x'?)"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "m_LocalScale.x",
                      "interpolation": "SMOOTH", "keys": [[0, 1]]}]})"),
         badClip + "clips/A/curves[0]/interpolation: unknown value 'SMOOTH' (expected one of LINEAR, "
                   "CONSTANT, CUBIC)"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "m_LocalScale.x",
                      "keys": [[0.5, 1], [0.2, 2]]}]})"),
         badClip + "clips/A/curves[0]/keys[1]: keys must be in time order"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "m_LocalScale.x",
                      "keys": [[0, 1, 2]]}]})"),
         badClip + "clips/A/curves[0]/keys[0]: expected a list of 2 numbers, got a list of 3"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "m_LocalScale.x",
                      "keys": [{"time": 0, "valeu": 1}]}]})"),
         badClip + "clips/A/curves[0]/keys[0]: unknown key 'valeu' (did you mean 'value'?)"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "curves": [{"component": "Transform", "property": "m_LocalScale.x",
                      "keys": []}]})"),
         badClip + "clips/A/curves[0]/keys: the list is empty"},
        {false, ClipFile(R"({"name": "A", "length": 1, "events": [{"time": 1.5, "method": "PingWith"}]})"),
         badClip + "clips/A/events[0]/time: after the end of the clip (its length is 1)"},
        {false, ClipFile(R"({"name": "A", "length": 1, "events": [{"time": 0.5, "method": "PnigWith"}]})"),
         badClip +
             "clips/A/events[0]/method: no component type registers a method 'PnigWith' (register it with "
             ".Method)"},
        {false,
         ClipFile(
             R"({"name": "A", "length": 1, "events": [{"time": 0.5, "method": "PingWith", "int": 1.5}]})"),
         badClip + "clips/A/events[0]/int: expected a whole number, got a number"},
        {false, "{\"clips\": [",
         badClip + "not valid JSON (line 1, column 12: syntax error while parsing value - unexpected end of "
                   "input; expected '[', '{', or a literal)"},
        {false, R"({"clip": []})", badClip + "unknown key 'clip' (did you mean 'clips'?)"},

        {true, Controller(R"("states": [{"name": "Idle", "clip": "Idel"}])"),
         badController +
             "states/Idle/clip: no clip 'Idel' in the files under \"clips\" (did you mean 'Idle'?)"},
        {true, Controller(R"("states": [{"name": "Idle", "transitions": [{"to": "Opne", "trigger": "Go"}]},
                                     {"name": "Open"}])"),
         badController + "states/Idle/transitions[0]/to: no state 'Opne' (did you mean 'Open'?)"},
        {true,
         Controller(R"("states": [{"name": "Idle", "transitions": [{"to": "Idle", "trigger": "Flag"}]}])"),
         badController + "states/Idle/transitions[0]/trigger: parameter 'Flag' is not a trigger"},
        {true,
         Controller(
             R"("states": [{"name": "Idle", "transitions": [{"to": "Idle", "bools": {"Flg": true}}]}])"),
         badController +
             "states/Idle/transitions[0]/bools/Flg: no bool parameter 'Flg' (did you mean 'Flag'?)"},
        {true, Controller(R"("states": [{"name": "Idle", "transitions": [{"to": "Idle"}]}])"),
         badController +
             "states/Idle/transitions[0]: a transition needs a \"trigger\", \"bools\" or an \"exitTime\""},
        {true, Controller(R"("states": [{"name": "Idle"}], "anyState": [{"to": "Idle", "exitTime": -1}])"),
         badController + "anyState[0]/exitTime: must be at least 0"},
        {true, Controller(R"("states": [{"name": "Idle", "speed": "fast"}])"),
         badController + "states/Idle/speed: expected a number, got text"},
        {true, Controller(R"("states": [{"name": "Idle"}, {"name": "Idle"}])"),
         badController + "states/Idle: a second state of that name"},
        {true, Controller(R"("states": [{"name": "Idle"}], "defaultState": "Nope")"),
         badController + "defaultState: no state 'Nope'"},
        {true, Controller(R"("states": [])"), badController + "states: the list is empty"},
        {true,
         R"({"clips": ["anim/Good"], "parameters": [{"name": "Go", "type": "INT"}], "states": [{"name": "A"}]})",
         badController + "parameters/Go/type: unknown value 'INT' (expected one of TRIGGER, BOOL)"},
        {true, R"({"clips": ["anim/Missing"], "states": [{"name": "A"}]})",
         "content/anim/Missing.json: no such file\n  used by " + badController + "clips[0]"},
        {true, R"({"clips": ["anim/Good", "anim/Good"], "states": [{"name": "A"}]})",
         badController + "clips[1]: clip 'Idle' is also in content/anim/Good.json"},
    };
    for (const Row& row : rows) {
        // Rows reuse the same two file names with new text, so nothing loaded for an earlier row
        // may answer for this one.
        m_Animation.Library().Clear();
        // Opening the file for writing cuts it to nothing first, so no text of a longer earlier
        // row is left behind.
        m_Content.Write(row.controller ? "anim/BadController" : "anim/Bad", row.text);
        // The choice is made between the two messages rather than the two results, so the loaders
        // need not return the same type.
        std::string message = row.controller
                                  ? m_Animation.Library().LoadController("anim/BadController").ErrorMessage()
                                  : m_Animation.Library().LoadClips("anim/Bad").ErrorMessage();
        // Not fatal, so one run lists all the rows that differ.
        EXPECT_EQ(message, row.expected);
    }
}

TEST_F(AnimationLoadingTest, AnimatorWithABadControllerLogsTheErrorAndStaysStill) {
    // The fault sits two steps from the object: the template names this controller, and the
    // controller names a clip file that is never written.
    m_Content.Write("anim/Broken", R"({"clips": ["anim/Nothing"], "states": [{"name": "A"}]})");
    m_Content.Write("prefabs/Broken", R"({"name": "Broken",
        "components": [{"type": "Animator", "fields": {"m_Controller": "anim/Broken"}}]})");
    // In place before the object is created, so the error is caught whether it is logged then or
    // in a later frame.
    ScopedLogCapture capture;
    GameObject& object = InstantiateTemplate("prefabs/Broken");
    // Two frames at the default length of 0.1 s, which also shows that an Animator without a
    // controller can be updated.
    RunFor(0.2);
    // The same two-line form as in the table above, with the controller that asked for the file on
    // the second line.
    EXPECT_TRUE(capture.Contains(
        "content/anim/Nothing.json: no such file\n  used by content/anim/Broken.json: clips[0]"));
    // The component itself survives the failed load; it has no controller and an empty state name.
    EXPECT_EQ(object.GetComponent<Animator>()->Controller(), nullptr);
    EXPECT_TRUE(object.GetComponent<Animator>()->CurrentState().empty());
}

}  // namespace
}  // namespace keldra::engine
