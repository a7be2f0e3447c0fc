/*
 * Computes what a curve is worth at a given time, where a playhead stands inside a clip, and which
 * clip of a set has a given name. SampleTime maps elapsed seconds into the clip, and Evaluate
 * expects such a clip time and keys sorted by time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace keldra::engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    // Also guarantees that the search below finds a key, so `next` can be dereferenced.
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the segment runs from the key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (time - a.time) / span;
    switch (interpolation) {
        case CurveInterpolation::CONSTANT:
            return a.value;
        case CurveInterpolation::LINEAR:
            return a.value + (b.value - a.value) * s;
        case CurveInterpolation::CUBIC: {
            // Hermite basis: the ends' values and slopes.
            const float s2 = s * s;
            const float s3 = s2 * s;
            // Tangents are per second but `s` runs from 0 to 1, hence the factor `span`.
            return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
                   (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
        }
    }
    return a.value;
}

float AnimationClip::SampleTime(double elapsed) const {
    if (elapsed <= 0 || length <= 0) return 0;
    // At exactly `length` a clip that doesn't loop stays on its end, while a looping one is back
    // at 0: with length 0.5, 1.25 seconds gives 0.25.
    if (!loop) return elapsed >= length ? length : static_cast<float>(elapsed);
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

ClipPtr ClipSet::Find(std::string_view name) const {
    for (const ClipPtr& clip : clips) {
        if (clip->name == name) return clip;
    }
    return nullptr;
}

std::vector<std::string> ClipSet::Names() const {
    std::vector<std::string> names;
    for (const ClipPtr& clip : clips) names.push_back(clip->name);
    return names;
}

}  // namespace keldra::engine
