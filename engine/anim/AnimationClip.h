#pragma once
// Clips: named, timed sets of keyframed curves and events, loaded from content files
// (AnimationLibrary). A clip knows nothing of the object it plays on; ClipBinding ties it to
// one.
//
//   {"clips": [{
//      "name": "Open", "length": 0.5, "loop": false,
//      "curves": [{"path": "Panel", "component": "Transform", "property": "m_LocalScale.x",
//                  "interpolation": "LINEAR", "keys": [[0, 0], [0.5, 1]]},
//                 {"path": "Panel/Glow", "component": "GameObject", "property": "m_IsActive",
//                  "interpolation": "CONSTANT", "keys": [[0, 0], [0.4, 1]]}],
//      "events": [{"time": 0.5, "method": "OnOpened", "int": 1}]}]}
//
// "path" names a child of the animated object ("" is the object itself). Keys are [time,
// value] or {"time", "value", "inTangent", "outTangent"}; tangents (value per second) shape
// CUBIC curves and default to flat. An event calls the method of that name registered for
// any component on the animated object, with "int" (default 0) as its argument.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/core/EnumNames.h"

namespace keldra::engine {

enum class CurveInterpolation {
    LINEAR,    // straight lines between keys
    CONSTANT,  // each key's value holds until the next key (steps, flags)
    CUBIC,     // smooth, shaped by the keys' tangents
};

template <>
struct EnumNames<CurveInterpolation> {
    static constexpr std::pair<const char*, CurveInterpolation> VALUES[] = {
        {"LINEAR", CurveInterpolation::LINEAR},
        {"CONSTANT", CurveInterpolation::CONSTANT},
        {"CUBIC", CurveInterpolation::CUBIC},
    };
};

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

struct AnimationCurve {
    std::vector<Keyframe> keys;  // in time order, at least one
    CurveInterpolation interpolation = CurveInterpolation::LINEAR;

    // Before the first key the curve holds the first value, after the last the last.
    float Evaluate(float time) const;
};

struct ClipCurve {
    std::string path;
    const AnimatableProperty* property = nullptr;
    int channel = 0;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    int argument = 0;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  // in time order

    // Where in the clip a playhead `elapsed` seconds after the start stands.
    float SampleTime(double elapsed) const;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// The clips of one file.
struct ClipSet {
    std::string file;
    std::vector<ClipPtr> clips;

    ClipPtr Find(std::string_view name) const;
    std::vector<std::string> Names() const;
};

using ClipSetPtr = std::shared_ptr<const ClipSet>;

// Calls `visit(event)` for each event a playhead moving from `from` to `to` seconds after
// the clip's start passes, in order; a looping clip passes its events once per loop. An
// event exactly at `from` counts only when `includeStart` (the first move of a new play).
// Nothing is passed unless the playhead moves forward. Stops early when `visit` returns false.
template <class Visit>
void ForEachEventPassed(const AnimationClip& clip, double from, double to, bool includeStart, Visit visit);

namespace detail {
// A long frame over a clip of a few milliseconds must not run thousands of passes.
constexpr int MAX_EVENT_PASSES_PER_STEP = 1000;
}  // namespace detail

template <class Visit>
void ForEachEventPassed(const AnimationClip& clip, double from, double to, bool includeStart, Visit visit) {
    if (!(to > from) || clip.events.empty()) return;
    auto passed = [&](double at) { return (includeStart ? at >= from : at > from) && at <= to; };
    if (!clip.loop || clip.length <= 0) {
        for (const AnimationEvent& event : clip.events) {
            if (passed(event.time) && !visit(event)) return;
        }
        return;
    }
    const double length = clip.length;
    // Loop k puts event e at k * length + e; one pass either side of the range guards
    // against rounding in the division.
    double first = std::max(0.0, std::floor(from / length) - 1);
    double last = std::floor(to / length) + 1;
    if (last - first > detail::MAX_EVENT_PASSES_PER_STEP) first = last - detail::MAX_EVENT_PASSES_PER_STEP;
    for (double loop = first; loop <= last; ++loop) {
        for (const AnimationEvent& event : clip.events) {
            if (passed(loop * length + event.time) && !visit(event)) return;
        }
    }
}

}  // namespace keldra::engine
