/*
 * Turns JSON content files into checked clip sets and animator controllers, and caches those
 * loaded by name. A load reads the text with ReadJson, then runs a parser made for that one file,
 * which takes its values out through a FileReader so that errors carry the file and the place.
 * Parsing stops at the first error, and no partly built result is returned or cached. A controller
 * names clip files, so its parser calls back into LoadClips and shares the cache that direct loads
 * fill. Names become table entries or indices while parsing, which is why the lists of a
 * controller are read in a fixed order.
 */
#include "engine/anim/AnimationLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Template.h"

namespace keldra::engine {

using nlohmann::json;

namespace {

// A stream prints at most six significant digits and no trailing zeros, so 0.5 reads "0.5" in a
// message where std::to_string would give "0.500000".
std::string FormatNumber(float number) {
    std::ostringstream out;
    out << number;
    return out.str();
}

// The top level of a file has an empty location, which must not leave a leading slash: "" and
// "clips" give "clips", while "clips/Open" and "length" give "clips/Open/length".
std::string Join(const std::string& location, const std::string& part) {
    return location.empty() ? part : location + "/" + part;
}

// Reads the pieces of one content file and words its errors: "<file>: <where>: <what>".
class FileReader {
public:
    // The label is used as given in error texts, and the parsers also store it as the file of the
    // set or controller they build.
    explicit FileReader(std::string file) : m_File(std::move(file)) {}

    const std::string& File() const { return m_File; }

    Error Fail(const std::string& location, const std::string& what) const {
        return Error{m_File + ": " + (location.empty() ? "" : location + ": ") + what};
    }

    // Refusing unknown keys turns a misspelt optional key into an error; otherwise its default
    // would apply without a word. Run this before the other readers on the same value, because
    // they index it by key and count on it being an object.
    Status Object(const json& value, const std::string& location,
                  const std::vector<std::string>& keys) const {
        if (!value.is_object())
            return Fail(location, std::string("expected an object, got ") + JsonTypeName(value));
        for (const auto& [key, item] : value.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                return Fail(location, "unknown key '" + key + "'" + DidYouMean(key, keys));
        }
        return {};
    }

    // With required set, an empty list fails as well as a missing one. An optional list may be
    // missing or empty, and both come back as a list of no elements, so callers loop without a
    // check.
    Result<const json*> List(const json& object, const std::string& key, const std::string& location,
                             bool required) const {
        // Static because a pointer to it is returned and must stay valid after the call.
        static const json EMPTY = json::array();
        if (!object.contains(key)) {
            if (required) return Fail(location, "missing \"" + key + "\"");
            return &EMPTY;
        }
        // Indexing a const json with a key it lacks is undefined in nlohmann, so contains has to
        // be asked first, here and in the readers below.
        const json& value = object[key];
        if (!value.is_array())
            return Fail(Join(location, key), std::string("expected a list, got ") + JsonTypeName(value));
        if (required && value.empty()) return Fail(Join(location, key), "the list is empty");
        // Points into the caller's document, so it is good only while that document lives. The
        // parsers copy what they need out of it.
        return &value;
    }

    // A missing optional text comes back as "", the same as one written empty, so callers take an
    // empty string to mean "not given". Required text must be there and not be empty.
    Result<std::string> Text(const json& object, const std::string& key, const std::string& location,
                             bool required) const {
        if (!object.contains(key)) {
            if (required) return Fail(location, "missing \"" + key + "\"");
            return std::string();
        }
        const json& value = object[key];
        if (!value.is_string())
            return Fail(Join(location, key), std::string("expected text, got ") + JsonTypeName(value));
        if (required && value.get_ref<const std::string&>().empty())
            return Fail(Join(location, key), "is empty");
        return value.get<std::string>();
    }

    // An empty fallback makes the key required. The fallback itself is returned without being held
    // against the minimum.
    Result<float> Number(const json& object, const std::string& key, const std::string& location,
                         std::optional<float> fallback, float minimum) const {
        if (!object.contains(key)) {
            if (!fallback) return Fail(location, "missing \"" + key + "\"");
            return *fallback;
        }
        return NumberValue(object[key], Join(location, key), minimum);
    }

    // Also called directly for a value that has been looked up already, such as a transition's
    // exitTime. The minimum itself is allowed.
    Result<float> NumberValue(const json& value, const std::string& location, float minimum) const {
        if (!value.is_number())
            return Fail(location, std::string("expected a number, got ") + JsonTypeName(value));
        float number = value.get<float>();
        // JSON numbers may be larger than a float can hold: 1e39 arrives here as infinity and is
        // refused before it can reach curve arithmetic.
        if (!std::isfinite(number)) return Fail(location, "the number is out of range");
        if (number < minimum) return Fail(location, "must be at least " + FormatNumber(minimum));
        return number;
    }

    Result<bool> Flag(const json& object, const std::string& key, const std::string& location,
                      bool fallback) const {
        if (!object.contains(key)) return fallback;
        const json& value = object[key];
        if (!value.is_boolean())
            return Fail(Join(location, key),
                        std::string("expected true or false, got ") + JsonTypeName(value));
        return value.get<bool>();
    }

    // Content enums read the same way as component fields do.
    template <class E>
    Result<E> Enum(const json& object, const std::string& key, const std::string& location,
                   E fallback) const {
        // Only a missing key gives the fallback; a name the enum does not have is an error from
        // the codec.
        if (!object.contains(key)) return fallback;
        ParseContext context{m_File, Join(location, key), {}, {}};
        auto producer = FieldCodec<E>::Parse(JsonValue(object[key], m_File, context.location), context);
        if (!producer) return producer.GetError();
        // The codec returns a producer and not the value itself. It is run at once with an empty
        // instance context, since content files are read without any object at hand.
        return producer.Value()(InstanceContext{});
    }

    Result<int> WholeNumber(const json& object, const std::string& key, const std::string& location) const {
        // A missing key means 0, which is the documented default of an event's "int".
        if (!object.contains(key)) return 0;
        ParseContext context{m_File, Join(location, key), {}, {}};
        auto producer = FieldCodec<int>::Parse(JsonValue(object[key], m_File, context.location), context);
        if (!producer) return producer.GetError();
        return producer.Value()(InstanceContext{});
    }

private:
    std::string m_File;
};

// Where a named element of a list is reported: by name when it has a usable one.
std::string ElementLocation(const std::string& list, size_t index, const json& element) {
    // Runs before the element has been checked, so it tests for an object and a text name itself.
    // A clip named Open is reported as "clips/Open"; the third element without a usable name as
    // "clips[2]".
    if (element.is_object() && element.contains("name") && element["name"].is_string() &&
        !element["name"].get_ref<const std::string&>().empty())
        return list + "/" + element["name"].get<std::string>();
    return list + "[" + std::to_string(index) + "]";
}

// These lists are what FileReader::Object accepts and draws its spelling hints from. A new key has
// to be added here as well as read below, or files that use it are refused.
const std::vector<std::string> CLIP_FILE_KEYS = {"clips"};
const std::vector<std::string> CLIP_KEYS = {"name", "length", "loop", "curves", "events"};
const std::vector<std::string> CURVE_KEYS = {"path", "component", "property", "interpolation", "keys"};
const std::vector<std::string> KEY_KEYS = {"time", "value", "inTangent", "outTangent"};
const std::vector<std::string> EVENT_KEYS = {"time", "method", "int"};
const std::vector<std::string> CONTROLLER_KEYS = {"clips", "parameters", "defaultState", "states",
                                                  "anyState"};
const std::vector<std::string> PARAMETER_KEYS = {"name", "type", "default"};
const std::vector<std::string> STATE_KEYS = {"name", "clip", "speed", "transitions"};
const std::vector<std::string> TRANSITION_KEYS = {"to", "trigger", "bools", "exitTime"};

// Builds the clip set of one file. It holds references to the reader, the bindings and the
// registry, so it is used as a temporary within a single load. The clips it makes keep pointers
// into the bindings table, which therefore has to outlive them.
class ClipParser {
public:
    ClipParser(const FileReader& reader, const AnimationBindings& bindings, const ComponentRegistry& registry)
        : m_Reader(reader), m_Bindings(bindings), m_Registry(registry) {}

    // The "clips" list is required and may not be empty, so a set that parses has at least one
    // clip.
    Result<ClipSetPtr> Parse(const json& root) {
        if (Status s = m_Reader.Object(root, "", CLIP_FILE_KEYS); !s) return s.GetError();
        auto list = m_Reader.List(root, "clips", "", true);
        if (!list) return list.GetError();
        auto set = std::make_shared<ClipSet>();
        set->file = m_Reader.File();
        for (size_t i = 0; i < list.Value()->size(); ++i) {
            const json& element = (*list.Value())[i];
            std::string location = ElementLocation("clips", i, element);
            auto clip = ParseClip(element, location);
            if (!clip) return clip.GetError();
            // Clips are looked up by name within a set, so a name may occur once. The check runs
            // against the clips added so far and thus reports the later of two.
            if (set->Find(clip.Value()->name))
                return m_Reader.Fail(location, "a second clip of that name in this file");
            set->clips.push_back(std::move(clip.Value()));
        }
        // From here on the set is const, because the cache and its users share the one copy.
        return ClipSetPtr(std::move(set));
    }

private:
    // Length is read before the events, since ParseEvent compares each event's time with it.
    Result<ClipPtr> ParseClip(const json& element, const std::string& location) {
        if (Status s = m_Reader.Object(element, location, CLIP_KEYS); !s) return s.GetError();
        auto clip = std::make_shared<AnimationClip>();
        auto name = m_Reader.Text(element, "name", location, true);
        if (!name) return name.GetError();
        clip->name = name.Value();
        auto length = m_Reader.Number(element, "length", location, std::nullopt, 0);
        if (!length) return length.GetError();
        clip->length = length.Value();
        auto loop = m_Reader.Flag(element, "loop", location, false);
        if (!loop) return loop.GetError();
        clip->loop = loop.Value();
        // A clip that plays once may have length 0, but a loop needs a period: ForEachEventPassed
        // divides by the length to find which loops a playhead crossed.
        if (clip->loop && clip->length <= 0)
            return m_Reader.Fail(location + "/length", "a looping clip needs a length above 0");

        auto curves = m_Reader.List(element, "curves", location, false);
        if (!curves) return curves.GetError();
        for (size_t i = 0; i < curves.Value()->size(); ++i) {
            auto curve = ParseCurve((*curves.Value())[i], location + "/curves[" + std::to_string(i) + "]");
            if (!curve) return curve.GetError();
            clip->curves.push_back(std::move(curve.Value()));
        }
        auto events = m_Reader.List(element, "events", location, false);
        if (!events) return events.GetError();
        for (size_t i = 0; i < events.Value()->size(); ++i) {
            auto event =
                ParseEvent((*events.Value())[i], location + "/events[" + std::to_string(i) + "]", *clip);
            if (!event) return event.GetError();
            clip->events.push_back(std::move(event.Value()));
        }
        // Events may stand in the file in any order, yet ForEachEventPassed calls them in stored
        // order, so they are sorted here. The stable sort keeps events with equal times in file
        // order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return ClipPtr(std::move(clip));
    }

    // Resolves the component and property names to a table entry and a channel once, at load time,
    // so that playing a clip needs no lookup by property name.
    Result<ClipCurve> ParseCurve(const json& element, const std::string& location) {
        if (Status s = m_Reader.Object(element, location, CURVE_KEYS); !s) return s.GetError();
        ClipCurve curve;
        // The path is not checked against anything, as the children of the animated object are not
        // known until the clip is bound to one.
        auto path = m_Reader.Text(element, "path", location, false);
        if (!path) return path.GetError();
        curve.path = path.Value();
        auto component = m_Reader.Text(element, "component", location, true);
        if (!component) return component.GetError();
        // Tested ahead of the property so that a failed channel lookup below can only be the
        // property's fault, and the error names the right key.
        if (!m_Bindings.HasComponent(component.Value()))
            return m_Reader.Fail(location + "/component",
                                 "nothing of '" + component.Value() + "' can be animated" +
                                     DidYouMean(component.Value(), m_Bindings.ComponentNames()));
        auto property = m_Reader.Text(element, "property", location, true);
        if (!property) return property.GetError();
        auto channel = m_Bindings.FindChannel(component.Value(), property.Value());
        if (!channel)
            return m_Reader.Fail(
                location + "/property",
                "unknown property '" + property.Value() + "' of " + component.Value() +
                    DidYouMean(property.Value(), m_Bindings.ChannelPaths(component.Value())));
        // Keeps a pointer to the table's own entry, not a copy. For "m_LocalPosition.y" the entry
        // is m_LocalPosition and the index is 1, as its channels are x, y and z.
        curve.property = channel->property;
        curve.channel = channel->index;
        auto interpolation =
            m_Reader.Enum<CurveInterpolation>(element, "interpolation", location, CurveInterpolation::LINEAR);
        if (!interpolation) return interpolation.GetError();
        curve.curve.interpolation = interpolation.Value();

        // Required, because AnimationCurve promises at least one key to whoever evaluates it.
        auto keys = m_Reader.List(element, "keys", location, true);
        if (!keys) return keys.GetError();
        for (size_t i = 0; i < keys.Value()->size(); ++i) {
            std::string keyLocation = location + "/keys[" + std::to_string(i) + "]";
            auto key = ParseKey((*keys.Value())[i], keyLocation);
            if (!key) return key.GetError();
            // Unlike events, keys are not sorted but refused when out of order. Equal times pass:
            // 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 fails at keys[2].
            if (!curve.curve.keys.empty() && key.Value().time < curve.curve.keys.back().time)
                return m_Reader.Fail(keyLocation, "keys must be in time order");
            curve.curve.keys.push_back(key.Value());
        }
        return curve;
    }

    // Accepts the short list form and the object form. [0.5, 1] gives time 0.5 and value 1 with
    // both tangents 0, the same as an object that leaves its tangents out.
    Result<Keyframe> ParseKey(const json& element, const std::string& location) {
        Keyframe key;
        if (element.is_array()) {
            float pair[2] = {0, 0};
            ParseContext context{m_Reader.File(), location, {}, {}};
            if (Status s = ReadNumbers(JsonValue(element, m_Reader.File(), location), context, 2, 2, pair);
                !s)
                return s.GetError();
            // The list form does not pass through NumberValue, so its range checks are repeated
            // here: both numbers finite, and the time not negative.
            if (!std::isfinite(pair[0]) || !std::isfinite(pair[1]))
                return m_Reader.Fail(location, "the number is out of range");
            if (pair[0] < 0) return m_Reader.Fail(location, "a key's time must be at least 0");
            key.time = pair[0];
            key.value = pair[1];
            return key;
        }
        // FileReader::Object would refuse this too, but its message mentions only an object; this
        // one shows both forms a key may take.
        if (!element.is_object())
            return m_Reader.Fail(location, "expected [time, value] or {\"time\", \"value\", ...}");
        if (Status s = m_Reader.Object(element, location, KEY_KEYS); !s) return s.GetError();
        // The lowest finite float, so the minimum check lets every finite value through.
        // numeric_limits<float>::min() would not do, as it is the smallest positive normal number.
        const float anything = -std::numeric_limits<float>::max();
        auto time = m_Reader.Number(element, "time", location, std::nullopt, 0);
        if (!time) return time.GetError();
        auto value = m_Reader.Number(element, "value", location, std::nullopt, anything);
        if (!value) return value.GetError();
        auto in = m_Reader.Number(element, "inTangent", location, 0.0f, anything);
        if (!in) return in.GetError();
        auto out = m_Reader.Number(element, "outTangent", location, 0.0f, anything);
        if (!out) return out.GetError();
        return Keyframe{time.Value(), value.Value(), in.Value(), out.Value()};
    }

    // Takes the clip being built for its length, which must be set by then.
    Result<AnimationEvent> ParseEvent(const json& element, const std::string& location,
                                      const AnimationClip& clip) {
        if (Status s = m_Reader.Object(element, location, EVENT_KEYS); !s) return s.GetError();
        AnimationEvent event;
        auto time = m_Reader.Number(element, "time", location, std::nullopt, 0);
        if (!time) return time.GetError();
        // An event exactly at the end is allowed. In a looping clip it falls on the start of the
        // next loop: with length 0.5, an event at 0.5 is passed at 0.5, 1.0, 1.5 and so on.
        if (time.Value() > clip.length)
            return m_Reader.Fail(location + "/time", "after the end of the clip (its length is " +
                                                         FormatNumber(clip.length) + ")");
        event.time = time.Value();
        auto method = m_Reader.Text(element, "method", location, true);
        if (!method) return method.GetError();
        // The registry is consulted while the file is read, so component types have to be
        // registered before the clips that call their methods are loaded.
        if (!IsRegisteredMethod(method.Value()))
            return m_Reader.Fail(location + "/method", "no component type registers a method '" +
                                                           method.Value() + "' (register it with .Method)");
        event.method = method.Value();
        auto argument = m_Reader.WholeNumber(element, "int", location);
        if (!argument) return argument.GetError();
        event.argument = argument.Value();
        return event;
    }

    // Which component the event reaches is only known on the object, but a name no type
    // registers is a typo for sure.
    bool IsRegisteredMethod(const std::string& method) const {
        for (const std::string& typeName : m_Registry.Names()) {
            // Any one type with the method is enough, and only its name is compared here; the
            // event's argument plays no part.
            const ComponentType* type = m_Registry.Find(typeName);
            if (type != nullptr && type->FindMethod(method) != nullptr) return true;
        }
        return false;
    }

    const FileReader& m_Reader;
    const AnimationBindings& m_Bindings;
    const ComponentRegistry& m_Registry;
};

// Builds the controller of one file, with states and parameters referred to by index. Each step of
// Parse looks names up in what earlier steps stored. Parse starts a new controller but does not
// empty the gathered clips, so a parser serves for one file only.
class ControllerParser {
public:
    using ClipLoader = std::function<Result<ClipSetPtr>(std::string_view)>;

    ControllerParser(const FileReader& reader, ClipLoader loadClips)
        : m_Reader(reader), m_LoadClips(std::move(loadClips)) {}

    Result<ControllerPtr> Parse(const json& root) {
        if (Status s = m_Reader.Object(root, "", CONTROLLER_KEYS); !s) return s.GetError();
        m_Controller = std::make_shared<AnimatorController>();
        m_Controller->file = m_Reader.File();
        // The order matters: states name clips, and their transitions name parameters, so both
        // must be known before ReadStates runs.
        if (Status s = ReadClips(root); !s) return s.GetError();
        if (Status s = ReadParameters(root); !s) return s.GetError();
        if (Status s = ReadStates(root); !s) return s.GetError();
        auto defaultState = m_Reader.Text(root, "defaultState", "", false);
        if (!defaultState) return defaultState.GetError();
        // Read after the states, as the name has to be found among them. Left out or empty, the
        // controller keeps the default state it was constructed with.
        if (!defaultState.Value().empty()) {
            auto index = StateIndex(defaultState.Value(), "defaultState");
            if (!index) return index.GetError();
            m_Controller->defaultState = index.Value();
        }
        // These transitions belong to no single state but take the same form, and they too need
        // the states and parameters in place.
        auto any = m_Reader.List(root, "anyState", "", false);
        if (!any) return any.GetError();
        for (size_t i = 0; i < any.Value()->size(); ++i) {
            auto transition = ParseTransition((*any.Value())[i], "anyState[" + std::to_string(i) + "]");
            if (!transition) return transition.GetError();
            m_Controller->anyStateTransitions.push_back(transition.Value());
        }
        return ControllerPtr(m_Controller);
    }

private:
    // Gathers the clips of all listed files into one pool, from which states pick by bare clip
    // name.
    Status ReadClips(const json& root) {
        auto files = m_Reader.List(root, "clips", "", true);
        if (!files) return files.GetError();
        for (size_t i = 0; i < files.Value()->size(); ++i) {
            const json& name = (*files.Value())[i];
            std::string location = "clips[" + std::to_string(i) + "]";
            if (!name.is_string()) return m_Reader.Fail(location, "expected a clip file name");
            auto set = m_LoadClips(name.get<std::string>());
            // The clip file's own error comes first; the second line tells which controller, and
            // which entry of its list, asked for that file.
            if (!set) return Error{set.ErrorMessage() + "\n  used by " + m_Reader.File() + ": " + location};
            for (const ClipPtr& clip : set.Value()->clips) {
                // States give no file name, so a clip name has to be unique across all the files.
                // Listing the same file twice fails here as well, on its first clip.
                if (auto known = m_ClipFiles.find(clip->name); known != m_ClipFiles.end())
                    return m_Reader.Fail(location, "clip '" + clip->name + "' is also in " + known->second);
                m_ClipFiles.emplace(clip->name, set.Value()->file);
                m_Clips.push_back(clip);
            }
        }
        return {};
    }

    // Parameters keep their file order, and their position is the index that transitions store.
    Status ReadParameters(const json& root) {
        auto list = m_Reader.List(root, "parameters", "", false);
        if (!list) return list.GetError();
        for (size_t i = 0; i < list.Value()->size(); ++i) {
            const json& element = (*list.Value())[i];
            std::string location = ElementLocation("parameters", i, element);
            if (Status s = m_Reader.Object(element, location, PARAMETER_KEYS); !s) return s;
            AnimatorParameter parameter;
            auto name = m_Reader.Text(element, "name", location, true);
            if (!name) return name.GetError();
            parameter.name = name.Value();
            // FindParameter gives a negative index when there is no such name. Triggers and bools
            // share one set of names, so a trigger and a bool may not be called the same.
            if (m_Controller->FindParameter(parameter.name) >= 0)
                return m_Reader.Fail(location, "a second parameter of that name");
            // The enum reader would fall back to TRIGGER without complaint, so the missing key is
            // caught first and that fallback is never used.
            if (!element.contains("type"))
                return m_Reader.Fail(location, "missing \"type\" (TRIGGER or BOOL)");
            auto kind = m_Reader.Enum<AnimatorParameterKind>(element, "type", location,
                                                             AnimatorParameterKind::TRIGGER);
            if (!kind) return kind.GetError();
            parameter.kind = kind.Value();
            // Tests that the key is present, not what it holds, so even "default": false is
            // refused on a trigger.
            if (parameter.kind == AnimatorParameterKind::TRIGGER && element.contains("default"))
                return m_Reader.Fail(location + "/default", "a trigger has no default; it is set by code");
            auto value = m_Reader.Flag(element, "default", location, false);
            if (!value) return value.GetError();
            parameter.defaultValue = value.Value();
            m_Controller->parameters.push_back(parameter);
        }
        return {};
    }

    Status ReadStates(const json& root) {
        auto list = m_Reader.List(root, "states", "", true);
        if (!list) return list.GetError();
        const json& states = *list.Value();
        // Names first: transitions may point at states further down.
        for (size_t i = 0; i < states.size(); ++i) {
            std::string location = ElementLocation("states", i, states[i]);
            if (Status s = m_Reader.Object(states[i], location, STATE_KEYS); !s) return s;
            auto name = m_Reader.Text(states[i], "name", location, true);
            if (!name) return name.GetError();
            if (m_Controller->FindState(name.Value()) >= 0)
                return m_Reader.Fail(location, "a second state of that name");
            // A placeholder with no clip, speed 1 and no transitions. States are added in list
            // order, so states[i] in the file and in the controller are the same state, which the
            // second loop relies on.
            m_Controller->states.push_back(AnimatorState{name.Value(), nullptr, 1, {}});
        }
        // The vector has its final size by now, so the reference given to ReadState stays valid
        // while transitions look up other states.
        for (size_t i = 0; i < states.size(); ++i) {
            if (Status s =
                    ReadState(states[i], m_Controller->states[i], "states/" + m_Controller->states[i].name);
                !s)
                return s;
        }
        return {};
    }

    // Fills in the placeholder made by ReadStates. The clip is optional, and a state without one
    // keeps a null clip; a name that is given but not found is an error.
    Status ReadState(const json& element, AnimatorState& state, const std::string& location) {
        auto clip = m_Reader.Text(element, "clip", location, false);
        if (!clip) return clip.GetError();
        if (!clip.Value().empty()) {
            state.clip = FindClip(clip.Value());
            if (!state.clip) {
                std::vector<std::string> names;
                for (const ClipPtr& known : m_Clips) names.push_back(known->name);
                return m_Reader.Fail(location + "/clip", "no clip '" + clip.Value() +
                                                             "' in the files under \"clips\"" +
                                                             DidYouMean(clip.Value(), names));
            }
        }
        // A speed of 0 is accepted and a negative one refused; left out, it is 1.
        auto speed = m_Reader.Number(element, "speed", location, 1.0f, 0);
        if (!speed) return speed.GetError();
        state.speed = speed.Value();
        auto transitions = m_Reader.List(element, "transitions", location, false);
        if (!transitions) return transitions.GetError();
        for (size_t i = 0; i < transitions.Value()->size(); ++i) {
            auto transition = ParseTransition((*transitions.Value())[i],
                                              location + "/transitions[" + std::to_string(i) + "]");
            if (!transition) return transition.GetError();
            state.transitions.push_back(transition.Value());
        }
        return {};
    }

    // Used for a state's own transitions and for "anyState". Names turn into indices here, so a
    // transition depends on the order of the controller's states and parameters.
    Result<AnimatorTransition> ParseTransition(const json& element, const std::string& location) {
        if (Status s = m_Reader.Object(element, location, TRANSITION_KEYS); !s) return s.GetError();
        AnimatorTransition transition;
        auto to = m_Reader.Text(element, "to", location, true);
        if (!to) return to.GetError();
        auto index = StateIndex(to.Value(), location + "/to");
        if (!index) return index.GetError();
        transition.to = index.Value();

        auto trigger = m_Reader.Text(element, "trigger", location, false);
        if (!trigger) return trigger.GetError();
        // Without a trigger the index stays negative, which the check at the end takes as "none".
        if (!trigger.Value().empty()) {
            auto parameter =
                ParameterIndex(trigger.Value(), AnimatorParameterKind::TRIGGER, location + "/trigger");
            if (!parameter) return parameter.GetError();
            transition.trigger = parameter.Value();
        }
        if (element.contains("bools")) {
            const json& bools = element["bools"];
            if (!bools.is_object())
                return m_Reader.Fail(location + "/bools",
                                     "expected an object of parameter names and true or false");
            // Each pair holds the parameter's index and the value it must have. For {"IsOpen":
            // true}, with IsOpen the second parameter, that is (1, true).
            for (const auto& [name, value] : bools.items()) {
                std::string where = location + "/bools/" + name;
                auto parameter = ParameterIndex(name, AnimatorParameterKind::BOOL, where);
                if (!parameter) return parameter.GetError();
                if (!value.is_boolean()) return m_Reader.Fail(where, "expected true or false");
                transition.bools.emplace_back(parameter.Value(), value.get<bool>());
            }
        }
        // Read only when present, so that a transition that leaves it out does not end up with an
        // exit time.
        if (element.contains("exitTime")) {
            auto exitTime = m_Reader.NumberValue(element["exitTime"], location + "/exitTime", 0);
            if (!exitTime) return exitTime.GetError();
            transition.exitTime = exitTime.Value();
        }
        // A transition needs at least one condition: {"to": "Idle"} alone is refused, as is one
        // whose "bools" is an empty object, while {"to": "Idle", "exitTime": 1} passes.
        if (transition.trigger < 0 && transition.bools.empty() && !transition.exitTime)
            return m_Reader.Fail(location, "a transition needs a \"trigger\", \"bools\" or an \"exitTime\"");
        return transition;
    }

    // Gives a usable index or an error, never a negative number. It finds only names that the
    // first loop of ReadStates has stored.
    Result<int> StateIndex(const std::string& name, const std::string& location) const {
        int index = m_Controller->FindState(name);
        if (index >= 0) return index;
        std::vector<std::string> names;
        for (const AnimatorState& state : m_Controller->states) names.push_back(state.name);
        return m_Reader.Fail(location, "no state '" + name + "'" + DidYouMean(name, names));
    }

    // An unknown name and a name of the wrong kind get different messages. If IsOpen is a BOOL,
    // "trigger": "IsOpen" says that the parameter is not a trigger, where "no such parameter"
    // would mislead.
    Result<int> ParameterIndex(const std::string& name, AnimatorParameterKind kind,
                               const std::string& location) const {
        int index = m_Controller->FindParameter(name);
        const char* wanted = kind == AnimatorParameterKind::TRIGGER ? "trigger" : "bool";
        if (index < 0) {
            std::vector<std::string> names;
            for (const AnimatorParameter& parameter : m_Controller->parameters)
                names.push_back(parameter.name);
            return m_Reader.Fail(location, std::string("no ") + wanted + " parameter '" + name + "'" +
                                               DidYouMean(name, names));
        }
        if (m_Controller->parameters[static_cast<size_t>(index)].kind != kind)
            return m_Reader.Fail(location, "parameter '" + name + "' is not a " + wanted);
        return index;
    }

    // Null when there is no such clip, which ReadState turns into an error. The first match is the
    // only one, since ReadClips refuses repeated names.
    ClipPtr FindClip(const std::string& name) const {
        for (const ClipPtr& clip : m_Clips) {
            if (clip->name == name) return clip;
        }
        return nullptr;
    }

    const FileReader& m_Reader;
    // Called with the names exactly as listed under "clips", without folder prefix or extension.
    // The library passes its own LoadClips here.
    ClipLoader m_LoadClips;
    std::shared_ptr<AnimatorController> m_Controller;
    std::vector<ClipPtr> m_Clips;
    std::map<std::string, std::string> m_ClipFiles;  // clip name -> the file it came from
};

// The tree is returned by value because the parsed wrapper ends with this function.
Result<json> ParseJsonText(std::string_view text, const std::string& label) {
    auto parsed = ParseJson(text, label);
    if (!parsed) return parsed.GetError();
    return parsed->Raw();
}

}  // namespace

// Keeps the addresses of the bindings and the registry, so both have to outlive the library.
AnimationLibrary::AnimationLibrary(std::filesystem::path contentRoot, const AnimationBindings& bindings,
                                   const ComponentRegistry& registry)
    : m_ContentRoot(std::move(contentRoot)), m_Bindings(&bindings), m_Registry(&registry) {}

// Drops only the library's own hold: sets and controllers still in use elsewhere live on through
// their shared pointers. The next load of a name reads its file again.
void AnimationLibrary::Clear() {
    m_Clips.clear();
    m_Controllers.clear();
}

Result<json> AnimationLibrary::ReadJson(std::string_view name, const std::string& label) const {
    // An absolute path would replace the content root when joined with it, so a leading slash is
    // refused. Two dots are refused wherever they stand, even inside a name such as "a..b".
    // Subfolders are allowed. The empty test comes first because front() needs a character.
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/')
        return Error{label + ": not a file name inside content/"};
    // The name comes without its extension: "ui/Panel" opens ui/Panel.json under the content root.
    std::ifstream file(m_ContentRoot / (std::string(name) + ".json"), std::ios::binary);
    if (!file) return Error{label + ": no such file"};
    std::stringstream buffer;
    buffer << file.rdbuf();
    return ParseJsonText(buffer.str(), label);
}

Result<ClipSetPtr> AnimationLibrary::LoadClips(std::string_view name) {
    // The name as given is the cache key, and a hit returns the shared set without looking at the
    // disk, so edits to a file show only after Clear.
    if (auto cached = m_Clips.find(name); cached != m_Clips.end()) return cached->second;
    std::string label = "content/" + std::string(name) + ".json";
    auto parsed = ReadJson(name, label);
    if (!parsed) return parsed.GetError();
    FileReader reader(label);
    auto loaded = ClipParser(reader, *m_Bindings, *m_Registry).Parse(parsed.Value());
    // Only a good result is stored. After an error the next call reads the file again, so a
    // corrected file loads without Clear.
    if (loaded) m_Clips.emplace(std::string(name), loaded.Value());
    return loaded;
}

Result<ControllerPtr> AnimationLibrary::LoadController(std::string_view name) {
    if (auto cached = m_Controllers.find(name); cached != m_Controllers.end()) return cached->second;
    std::string label = "content/" + std::string(name) + ".json";
    auto parsed = ReadJson(name, label);
    if (!parsed) return parsed.GetError();
    FileReader reader(label);
    // The callback runs while the controller is being parsed and adds to m_Clips. Clip files that
    // loaded well stay cached even if the controller then fails.
    auto loaded = ControllerParser(reader, [this](std::string_view clips) {
                      return LoadClips(clips);
                  }).Parse(parsed.Value());
    if (loaded) m_Controllers.emplace(std::string(name), loaded.Value());
    return loaded;
}

// Parses text held in memory: the label serves for messages and as the set's file, and the cache
// is neither asked nor filled.
Result<ClipSetPtr> AnimationLibrary::ParseClips(std::string_view text, std::string_view label) {
    auto parsed = ParseJsonText(text, std::string(label));
    if (!parsed) return parsed.GetError();
    FileReader reader{std::string(label)};
    return ClipParser(reader, *m_Bindings, *m_Registry).Parse(parsed.Value());
}

// The controller itself is not cached, but the clip files it lists are still read from the content
// folder through LoadClips, and those do enter the cache.
Result<ControllerPtr> AnimationLibrary::ParseController(std::string_view text, std::string_view label) {
    auto parsed = ParseJsonText(text, std::string(label));
    if (!parsed) return parsed.GetError();
    FileReader reader{std::string(label)};
    return ControllerParser(reader, [this](std::string_view clips) { return LoadClips(clips); })
        .Parse(parsed.Value());
}

}  // namespace keldra::engine
