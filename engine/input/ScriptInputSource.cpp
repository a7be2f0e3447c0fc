/*
 * Turns a JSON list of steps into a flat list of input events sorted by frame, then replays them
 * into an Input, one script frame per Feed call. Loading checks the file size, parses the JSON and
 * hands it to a parser that validates each step, expands presses and drags into several events,
 * sorts them and simulates the result. The first problem found ends the load with an error, naming
 * the step where one is at fault. Since ordering and missing touch positions are settled during
 * parsing, Feed only has to walk forward through the list.
 */
#include "engine/input/ScriptInputSource.h"

#include "engine/core/Json.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace keldra::engine {

namespace {

using nlohmann::json;
using Kind = ScriptEvent::Kind;

// A step must hold exactly one of these keys. ParseStep treats whatever is not one of the first
// three as a drag, so a new action needs its own branch there.
constexpr std::string_view ACTION_KEYS[] = {"touch", "mouse", "key", "drag"};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string JoinChoices(std::initializer_list<std::string_view> choices) {
    std::string joined;
    for (std::string_view choice : choices) joined += (joined.empty() ? "" : ", ") + std::string(choice);
    return joined;
}

const char* ButtonName(MouseButton button) {
    switch (button) {
        case MouseButton::LEFT:
            return "left";
        case MouseButton::RIGHT:
            return "right";
        case MouseButton::MIDDLE:
            return "middle";
    }
    return "?";
}

// Reads the steps into events, checking every field, then plays them through once to check
// that fingers, buttons and keys go down before they go up.
class ScriptParser {
public:
    explicit ScriptParser(std::string_view fileName) : m_File(fileName) {}

    Result<std::vector<ScriptEvent>> Parse(const json& root) {
        if (!root.is_array()) return Error{m_File + ": expected a list of steps, got " + root.type_name()};
        // The loop counter is a member so that Fail can name the current step, counted from 0,
        // from anywhere below.
        for (m_Step = 0; m_Step < root.size(); ++m_Step) {
            if (Status parsed = ParseStep(root[m_Step]); !parsed) return parsed.GetError();
        }
        // Presses and drags add events in later frames, so the list can be out of order even
        // though the steps are not. A press at frame 10 followed by a step at 10 gives 10, 11, 10.
        // The sort must be stable: within a frame, events keep their script order, which the
        // checks in PlayThrough depend on.
        std::stable_sort(m_Events.begin(), m_Events.end(),
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
        if (Status played = PlayThrough(); !played) return played.GetError();
        // The events are moved out, so a parser serves for one Parse call.
        return std::move(m_Events);
    }

private:
    Error Fail(const std::string& what) const { return FailAt(m_Step, what); }
    // Takes the step explicitly because PlayThrough runs after the parsing loop, when m_Step no
    // longer points at the step at fault.
    Error FailAt(size_t step, const std::string& what) const {
        return Error{m_File + ": step " + std::to_string(step) + ": " + what};
    }

    Status ParseStep(const json& step) {
        if (!step.is_object()) return Fail(std::string("expected an object, got ") + step.type_name());
        std::vector<std::string_view> actions;
        for (std::string_view key : ACTION_KEYS) {
            if (step.contains(key)) actions.push_back(key);
        }
        if (actions.empty()) return Fail("a step needs one of touch, mouse, key or drag");
        if (actions.size() > 1) {
            return Fail("a step does one thing; it has both " + Quoted(actions[0]) + " and " +
                        Quoted(actions[1]));
        }
        auto frame = ReadFrame(step);
        if (!frame) return frame.GetError();
        if (actions[0] == "touch") return ParseTouch(step, *frame);
        if (actions[0] == "mouse") return ParseMouse(step, *frame);
        if (actions[0] == "key") return ParseKey(step, *frame);
        return ParseDrag(step, *frame);
    }

    Status CheckKeys(const json& object, std::string_view what,
                     std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : object.items()) {
            // Unknown keys are errors rather than ignored, so a misspelt optional field such as
            // 'finger' cannot quietly fall back to its default.
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                return Fail("unknown key " + Quoted(key) + " (" + std::string(what) + " takes " +
                            JoinChoices(allowed) + ")");
            }
        }
        return {};
    }

    Result<int64_t> ReadFrame(const json& step) {
        if (!step.contains("frame")) return Fail("'frame' is missing");
        const json& value = step["frame"];
        if (!value.is_number_integer())
            return Fail(std::string("'frame' must be a whole number, got ") + value.type_name());
        // The JSON library stores non-negative integers as unsigned. Those are compared as
        // unsigned, since a value above the signed 64-bit range would turn negative if read as
        // int64_t; the other branch handles signed values.
        if (value.is_number_unsigned()
                ? value.get<uint64_t>() > static_cast<uint64_t>(MAX_SCRIPT_FRAME)
                : (value.get<int64_t>() < 0 || value.get<int64_t>() > MAX_SCRIPT_FRAME)) {
            return Fail("'frame' must be between 0 and " + std::to_string(MAX_SCRIPT_FRAME));
        }
        auto frame = value.get<int64_t>();
        // Equal frames are allowed, so several steps can share one. Only the frame written in the
        // step counts here, not the later frames a drag or press reaches, so a step may fall in
        // the middle of an earlier drag.
        if (frame < m_PreviousFrame) {
            return Fail("'frame' goes backwards (" + std::to_string(frame) + " after " +
                        std::to_string(m_PreviousFrame) + ")");
        }
        m_PreviousFrame = frame;
        return frame;
    }

    Result<std::string> ReadChoice(const json& step, const char* key,
                                   std::initializer_list<std::string_view> choices) {
        // Looking up an absent key in a const JSON object is undefined, so callers must make sure
        // that `key` exists before calling.
        const json& value = step[key];
        if (!value.is_string()) return Fail(Quoted(key) + " must be text, got " + value.type_name());
        const auto& text = value.get_ref<const std::string&>();
        if (std::find(choices.begin(), choices.end(), text) == choices.end()) {
            return Fail("unknown " + Quoted(key) + " " + Quoted(text) + " (expected " + JoinChoices(choices) +
                        ")");
        }
        return text;
    }

    Result<double> ReadNumber(const json& value, const std::string& what) {
        if (!value.is_number()) return Fail(what + " must be a number, got " + value.type_name());
        auto number = value.get<double>();
        // The limit applies in both directions from zero, so negative coordinates are accepted.
        if (!std::isfinite(number) || std::abs(number) > MAX_SCRIPT_COORDINATE) {
            return Fail(what + " must be within " + std::to_string(static_cast<int>(MAX_SCRIPT_COORDINATE)) +
                        " pixels of the origin");
        }
        return number;
    }

    // "x" and "y" together, or neither.
    Result<std::optional<Vec2>> ReadPoint(const json& step) {
        bool hasX = step.contains("x");
        bool hasY = step.contains("y");
        // An empty optional is a success that means "no position given"; each caller decides
        // whether its action can do without one.
        if (!hasX && !hasY) return std::optional<Vec2>();
        if (hasX != hasY) return Fail(hasX ? "'x' without 'y'" : "'y' without 'x'");
        auto x = ReadNumber(step["x"], "'x'");
        if (!x) return x.GetError();
        auto y = ReadNumber(step["y"], "'y'");
        if (!y) return y.GetError();
        return std::optional<Vec2>(Vec2{static_cast<float>(*x), static_cast<float>(*y)});
    }

    Result<Vec2> ReadPair(const json& value, const std::string& what) {
        if (!value.is_array() || value.size() != 2) return Fail(what + " must be [x, y]");
        auto x = ReadNumber(value[0], what + "[0]");
        if (!x) return x.GetError();
        auto y = ReadNumber(value[1], what + "[1]");
        if (!y) return y.GetError();
        return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
    }

    Result<int> ReadFinger(const json& step) {
        // Single-finger scripts can leave the field out and get finger 0.
        if (!step.contains("finger")) return 0;
        const json& value = step["finger"];
        // An unsigned value too large for int64_t wraps to a negative number here, so the test
        // against 0 rejects it too.
        if (!value.is_number_integer() || value.get<int64_t>() < 0 ||
            value.get<int64_t>() > MAX_SCRIPT_FINGER) {
            return Fail("'finger' must be a whole number from 0 to " + std::to_string(MAX_SCRIPT_FINGER));
        }
        return static_cast<int>(value.get<int64_t>());
    }

    Result<MouseButton> ReadButton(const json& step) {
        if (!step.contains("button")) return Fail("'button' is missing");
        auto name = ReadChoice(step, "button", {"left", "right", "middle"});
        if (!name) return name.GetError();
        if (*name == "left") return MouseButton::LEFT;
        return *name == "right" ? MouseButton::RIGHT : MouseButton::MIDDLE;
    }

    Status ParseTouch(const json& step, int64_t frame) {
        if (Status keys = CheckKeys(step, "a touch step", {"frame", "touch", "finger", "x", "y"}); !keys)
            return keys;
        auto action = ReadChoice(step, "touch", {"down", "move", "up", "cancel"});
        if (!action) return action.GetError();
        auto finger = ReadFinger(step);
        if (!finger) return finger.GetError();
        auto point = ReadPoint(step);
        if (!point) return point.GetError();
        // Lifting and canceling may omit the point; PlayThrough then supplies the finger's last
        // known position.
        bool needsPoint = *action == "down" || *action == "move";
        if (needsPoint && !point->has_value()) return Fail("a touch " + *action + " needs 'x' and 'y'");
        Kind kind = *action == "down"   ? Kind::TOUCH_DOWN
                    : *action == "move" ? Kind::TOUCH_MOVE
                    : *action == "up"   ? Kind::TOUCH_UP
                                        : Kind::TOUCH_CANCEL;
        // The closing 0 is a placeholder for the step index, which Add overwrites.
        return Add({frame, kind, *finger, {}, false, point->has_value(), point->value_or(Vec2{}), {}, 0});
    }

    Status ParseMouse(const json& step, int64_t frame) {
        if (Status keys = CheckKeys(step, "a mouse step", {"frame", "mouse", "button", "x", "y"}); !keys)
            return keys;
        auto action = ReadChoice(step, "mouse", {"down", "up", "move"});
        if (!action) return action.GetError();
        auto point = ReadPoint(step);
        if (!point) return point.GetError();
        if (*action == "move") {
            // The key list above is shared by all mouse actions and lets 'button' through, so a
            // move has to refuse it here.
            if (step.contains("button")) return Fail("a mouse move takes no 'button'");
            if (!point->has_value()) return Fail("a mouse move needs 'x' and 'y'");
            return Add({frame, Kind::MOUSE_MOVE, 0, {}, false, true, **point, {}, 0});
        }
        auto button = ReadButton(step);
        if (!button) return button.GetError();
        // The position is optional for a button. Without one, Feed sends no mouse move and the
        // change happens wherever the mouse already is.
        return Add({frame,
                    Kind::MOUSE_BUTTON,
                    0,
                    *button,
                    *action == "down",
                    point->has_value(),
                    point->value_or(Vec2{}),
                    {},
                    0});
    }

    Status ParseKey(const json& step, int64_t frame) {
        if (Status keys = CheckKeys(step, "a key step", {"frame", "key", "action"}); !keys) return keys;
        const json& name = step["key"];
        if (!name.is_string()) return Fail(std::string("'key' must be text, got ") + name.type_name());
        // The name SDL itself reports, so "space" in a script matches "Space" from a keyboard.
        SDL_Keycode code = SDL_GetKeyFromName(name.get_ref<const std::string&>().c_str());
        // SDL_GetKeyName returns an empty string for a key it has no name for, so the one test
        // below catches both an unrecognised name and a key without a canonical name.
        std::string canonical = code != SDLK_UNKNOWN ? SDL_GetKeyName(code) : "";
        if (canonical.empty()) return Fail("unknown key name " + Quoted(name.get_ref<const std::string&>()));
        if (!step.contains("action")) return Fail("'action' is missing");
        auto action = ReadChoice(step, "action", {"down", "up", "press"});
        if (!action) return action.GetError();
        // A press at frame 10 becomes down at 10 and up at 11. A second press of the same key at
        // 11 still works: the stable sort leaves the first release ahead of the new down. The
        // release can land one frame past MAX_SCRIPT_FRAME, because only the written frame is
        // checked against it.
        if (*action == "press") {
            if (Status down = Add({frame, Kind::KEY, 0, {}, true, false, {}, canonical, 0}); !down)
                return down;
            return Add({frame + 1, Kind::KEY, 0, {}, false, false, {}, canonical, 0});
        }
        return Add({frame, Kind::KEY, 0, {}, *action == "down", false, {}, canonical, 0});
    }

    Status ParseDrag(const json& step, int64_t frame) {
        if (Status keys = CheckKeys(step, "a drag step", {"frame", "drag", "finger", "button"}); !keys)
            return keys;
        if (step.contains("finger") && step.contains("button"))
            return Fail("a drag is by a finger or a button, not both");
        const json& drag = step["drag"];
        if (!drag.is_object()) return Fail(std::string("'drag' must be an object, got ") + drag.type_name());
        if (Status keys = CheckKeys(drag, "'drag'", {"from", "to", "frames"}); !keys) return keys;
        // CheckKeys only refuses extra keys; this loop makes sure the needed ones exist before the
        // const lookups below.
        for (const char* key : {"from", "to", "frames"}) {
            if (!drag.contains(key)) return Fail("'drag' needs " + Quoted(key));
        }
        auto from = ReadPair(drag["from"], "'from'");
        if (!from) return from.GetError();
        auto to = ReadPair(drag["to"], "'to'");
        if (!to) return to.GetError();
        const json& frames = drag["frames"];
        // A minimum of 1 guarantees that a drag contains at least one move between going down and
        // lifting. As with 'finger', an oversized unsigned value wraps negative and is refused.
        if (!frames.is_number_integer() || frames.get<int64_t>() < 1 ||
            frames.get<int64_t>() > MAX_DRAG_FRAMES) {
            return Fail("'frames' must be a whole number from 1 to " + std::to_string(MAX_DRAG_FRAMES));
        }
        int count = static_cast<int>(frames.get<int64_t>());
        if (step.contains("button")) {
            auto button = ReadButton(step);
            if (!button) return button.GetError();
            // The lambda captures locals by reference, which holds because AddDrag calls it only
            // before returning. For a button, phases -1 and 1 become a press and a release that
            // carry their own point, and phase 0 is a plain mouse move.
            return AddDrag(frame, count, *from, *to, [&](int64_t at, int phase, Vec2 point) -> ScriptEvent {
                if (phase == 0) return {at, Kind::MOUSE_MOVE, 0, {}, false, true, point, {}, 0};
                return {at, Kind::MOUSE_BUTTON, 0, *button, phase < 0, true, point, {}, 0};
            });
        }
        auto finger = ReadFinger(step);
        if (!finger) return finger.GetError();
        return AddDrag(frame, count, *from, *to, [&](int64_t at, int phase, Vec2 point) -> ScriptEvent {
            Kind kind = phase < 0 ? Kind::TOUCH_DOWN : phase == 0 ? Kind::TOUCH_MOVE : Kind::TOUCH_UP;
            return {at, kind, *finger, {}, false, true, point, {}, 0};
        });
    }

    // `make(frame, phase, point)`: phase -1 goes down, 0 moves, 1 lifts.
    template <class Make>
    Status AddDrag(int64_t frame, int count, Vec2 from, Vec2 to, Make make) {
        // A drag makes count + 2 events over as many frames. From (0, 0) to (100, 0) at frame 10
        // with count 4: down at 10 on x = 0, moves at 11 to 14 on x = 25, 50, 75 and 100, and the
        // lift at 15.
        if (Status down = Add(make(frame, -1, from)); !down) return down;
        for (int step = 1; step <= count; ++step) {
            // Starting at step 1 skips t = 0, where the finger or button has just gone down; the
            // last step gives t = 1, the end point.
            float t = static_cast<float>(step) / static_cast<float>(count);
            if (Status move = Add(make(frame + step, 0, Vec2::Lerp(from, to, t))); !move) return move;
        }
        // The lift gets a frame of its own, so the last move to the end point is seen while still
        // held.
        return Add(make(frame + count + 1, 1, to));
    }

    Status Add(ScriptEvent event) {
        // The cap is on expanded events, not steps, because a single drag step can produce many.
        // It is tested before each push, so the list cannot grow past it.
        if (m_Events.size() >= MAX_INPUT_SCRIPT_EVENTS) {
            return Fail("the script makes more than " + std::to_string(MAX_INPUT_SCRIPT_EVENTS) + " events");
        }
        // Keeps the origin of the event, since after the sort its place in the list no longer
        // tells which step made it.
        event.step = static_cast<int>(m_Step);
        m_Events.push_back(std::move(event));
        return {};
    }

    // Fills in where a finger lifts when the step did not say.
    Status PlayThrough() {
        // The simulation starts with nothing held. There is no check at the end, so a script may
        // finish with a finger, button or key still down.
        std::map<int, Vec2> fingersDown;
        bool buttonsDown[Input::MOUSE_BUTTON_COUNT] = {};
        std::set<std::string> keysDown;
        for (ScriptEvent& event : m_Events) {
            auto step = static_cast<size_t>(event.step);
            std::string finger = "finger " + std::to_string(event.finger);
            switch (event.kind) {
                case Kind::TOUCH_DOWN:
                    // emplace leaves an existing entry untouched and reports false, which is
                    // exactly the case of a finger going down twice.
                    if (!fingersDown.emplace(event.finger, event.position).second)
                        return FailAt(step, finger + " is already down");
                    break;
                case Kind::TOUCH_MOVE:
                    if (!fingersDown.contains(event.finger)) return FailAt(step, finger + " is not down");
                    // Remembers the latest point for a lift or cancel that gives none.
                    fingersDown[event.finger] = event.position;
                    break;
                case Kind::TOUCH_UP:
                case Kind::TOUCH_CANCEL:
                    if (!fingersDown.contains(event.finger)) return FailAt(step, finger + " is not down");
                    // Down at (10, 20), a move to (30, 40) and an up without a point lifts at (30,
                    // 40). Afterwards each lift and cancel has a position, so Feed can pass it on
                    // without testing. The lookup must precede the erase below.
                    if (!event.hasPosition) event.position = fingersDown[event.finger];
                    event.hasPosition = true;
                    fingersDown.erase(event.finger);
                    break;
                case Kind::MOUSE_MOVE:
                    // The mouse may move with or without a button held, so there is nothing to
                    // verify.
                    break;
                case Kind::MOUSE_BUTTON: {
                    bool& held = buttonsDown[static_cast<int>(event.button)];
                    // Equal values mean the event changes nothing: pressing a held button or
                    // releasing a free one. The key case below uses the same test, with membership
                    // in the set as the held state.
                    if (held == event.pressed) {
                        return FailAt(step, std::string("the ") + ButtonName(event.button) + " button is " +
                                                (held ? "already down" : "not down"));
                    }
                    held = event.pressed;
                    break;
                }
                case Kind::KEY:
                    if (keysDown.contains(event.key) == event.pressed) {
                        return FailAt(step, "key " + Quoted(event.key) + " is " +
                                                (event.pressed ? "already down" : "not down"));
                    }
                    if (event.pressed) {
                        keysDown.insert(event.key);
                    } else {
                        keysDown.erase(event.key);
                    }
                    break;
            }
        }
        return {};
    }

    std::string m_File;
    size_t m_Step = 0;
    int64_t m_PreviousFrame = 0;
    std::vector<ScriptEvent> m_Events;
};

}  // namespace

ScriptInputSource::ScriptInputSource(std::vector<ScriptEvent> events) : m_Events(std::move(events)) {
    // Feed stops at the first event of a later frame, so an unsorted list would delay events
    // behind it. Sorting here covers callers that pass their own list; for parsed scripts the
    // order is already right and the stable sort keeps it.
    std::stable_sort(m_Events.begin(), m_Events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

void ScriptInputSource::Feed(Input& input) {
    // m_Next only moves forward, so an event is delivered once. Everything due by the current
    // frame goes out in a single call, and once the list is used up further calls deliver nothing.
    for (; m_Next < m_Events.size() && m_Events[m_Next].frame <= m_Frame; ++m_Next) {
        const ScriptEvent& event = m_Events[m_Next];
        switch (event.kind) {
            case Kind::TOUCH_DOWN:
                input.TouchDown(event.finger, event.position);
                break;
            case Kind::TOUCH_MOVE:
                input.TouchMove(event.finger, event.position);
                break;
            case Kind::TOUCH_UP:
                input.TouchUp(event.finger, event.position);
                break;
            case Kind::TOUCH_CANCEL:
                input.TouchUp(event.finger, event.position, true);
                break;
            case Kind::MOUSE_MOVE:
                input.MouseMove(event.position);
                break;
            case Kind::MOUSE_BUTTON:
                // The move goes first so that the button changes at the event's point rather than
                // at the mouse's previous one.
                if (event.hasPosition) input.MouseMove(event.position);
                input.MouseButtonChange(event.button, event.pressed);
                break;
            case Kind::KEY:
                input.KeyChange(event.key, event.pressed);
                break;
        }
    }
    // Advances even when no event was due, because script frames are counted in Feed calls. A
    // caller must therefore call Feed exactly once per frame, as InputSystem::PollInput does.
    ++m_Frame;
}

Result<ScriptInputSource> ParseInputScript(std::string_view text, std::string_view fileName) {
    auto document = ParseJson(text, std::string(fileName), MAX_INPUT_SCRIPT_BYTES);
    if (!document) return document.GetError();
    // The parser reads from `document`, which has to outlive this call; the resulting events hold
    // their own strings and values and do not refer back to it.
    auto events = ScriptParser(fileName).Parse(document->Raw());
    if (!events) return events.GetError();
    return ScriptInputSource(std::move(events.Value()));
}

Result<ScriptInputSource> LoadInputScript(const std::filesystem::path& path) {
    std::string name = path.string();
    std::error_code error;
    // The error_code overload reports a missing or unreadable path as a returned Error instead of
    // throwing.
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{name + ": cannot read the input script: " + error.message()};
    // Tested before reading, so an oversized file is refused without being loaded into memory.
    // ParseInputScript hands the same limit to ParseJson for the text itself.
    if (size > MAX_INPUT_SCRIPT_BYTES) {
        return Error{name + ": the input script is larger than " +
                     std::to_string(MAX_INPUT_SCRIPT_BYTES >> 20) + " MiB"};
    }
    std::ifstream file(path, std::ios::binary);
    // A file whose size can be read may still refuse to open, for example for lack of permission,
    // so this needs its own check.
    if (!file) return Error{name + ": cannot open the input script"};
    std::stringstream text;
    text << file.rdbuf();
    return ParseInputScript(text.str(), name);
}

}  // namespace keldra::engine
