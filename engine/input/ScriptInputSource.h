#pragma once
// Input from a script, for headless runs and tests: the same frames get the same touches,
// clicks and keys every run. Frames count from the source's first PollInput (frame 0).
//
// A script file is a JSON list of steps, in frame order (steps of one frame apply in the
// order written):
//
//   [
//     {"frame": 10, "touch": "down", "finger": 0, "x": 270, "y": 300},
//     {"frame": 11, "touch": "move", "finger": 0, "x": 280, "y": 320},
//     {"frame": 12, "touch": "up", "finger": 0},
//     {"frame": 20, "mouse": "down", "button": "left", "x": 540, "y": 960},
//     {"frame": 21, "mouse": "move", "x": 600, "y": 960},
//     {"frame": 22, "mouse": "up", "button": "right"},
//     {"frame": 30, "key": "Space", "action": "press"},
//     {"frame": 40, "drag": {"from": [100, 400], "to": [900, 400], "frames": 6}, "finger": 1}
//   ]
//
// touch: "down" | "move" | "up" | "cancel"; "finger" 0..9 (default 0); "x" and "y" in game
//   pixels (bottom-left origin), needed for down and move; an up without them lifts the
//   finger where it is.
// mouse: "down" | "up" (with "button": "left" | "right" | "middle") | "move"; "x" and "y"
//   needed for a move, optional for a button (the mouse moves there first).
// key: an SDL key name ("Space", "R", "Escape"); "action": "down" | "up" | "press" (down in
//   its frame, up in the next).
// drag: the finger (or, with "button", the mouse) goes down at "from" in its frame, moves in
//   equal steps over the next "frames" frames to reach "to", and lifts in the frame after.
//
// Loading is strict: an unknown key, a value of the wrong type, frames going backwards, a
// finger lifted that is not down, a key pressed that is already held... each fails with the
// file and the step's index.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputSystem.h"

namespace keldra::engine {

struct ScriptEvent {
    enum class Kind : uint8_t {
        TOUCH_DOWN,
        TOUCH_MOVE,
        TOUCH_UP,
        TOUCH_CANCEL,
        MOUSE_MOVE,
        MOUSE_BUTTON,
        KEY
    };
    int64_t frame = 0;
    Kind kind = Kind::MOUSE_MOVE;
    int finger = 0;
    MouseButton button = MouseButton::LEFT;
    bool pressed = false;      // buttons and keys
    bool hasPosition = false;  // a mouse button without one stays where the mouse is
    Vec2 position;
    std::string key;
    int step = 0;  // the script step it came from
};

class ScriptInputSource final : public InputSource {
public:
    // The events in frame order (events of one frame keep their order).
    explicit ScriptInputSource(std::vector<ScriptEvent> events);

    void Feed(Input& input) override;

    // The frame the next Feed plays (frames fed so far).
    int64_t Frame() const { return m_Frame; }
    // Every event has been fed.
    bool IsFinished() const { return m_Next >= m_Events.size(); }
    // The frame of the last event, or -1 for an empty script.
    int64_t LastFrame() const { return m_Events.empty() ? -1 : m_Events.back().frame; }
    const std::vector<ScriptEvent>& Events() const { return m_Events; }

private:
    std::vector<ScriptEvent> m_Events;
    size_t m_Next = 0;
    int64_t m_Frame = 0;
};

// Limits that keep a damaged or hostile script from taking the machine with it.
constexpr std::uintmax_t MAX_INPUT_SCRIPT_BYTES = 4u << 20;
constexpr size_t MAX_INPUT_SCRIPT_EVENTS = 1'000'000;
constexpr int64_t MAX_SCRIPT_FRAME = 100'000'000;  // over 19 days at 60 frames a second
constexpr int MAX_DRAG_FRAMES = 3600;
constexpr int MAX_SCRIPT_FINGER = 9;
constexpr double MAX_SCRIPT_COORDINATE = 100'000;

Result<ScriptInputSource> LoadInputScript(const std::filesystem::path& path);
// The same from text; `fileName` names it in errors.
Result<ScriptInputSource> ParseInputScript(std::string_view text, std::string_view fileName);

}  // namespace keldra::engine
