/*
 * Brings requested pitch and volume into playable ranges and derives play length from pitch.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace keldra::engine {

namespace {
constexpr double STEPS_PER_OCTAVE = 120;  // tenths of a semitone
}

float PlayablePitch(float requested) {
    if (!std::isfinite(requested)) return 1;
    float clamped = std::clamp(requested, MIN_PITCH, MAX_PITCH);
    // A request of 1.01 gives 1.72 steps, rounds to 2 and comes back as about 1.0116.
    double steps = std::round(std::log2(static_cast<double>(clamped)) * STEPS_PER_OCTAVE);
    return static_cast<float>(std::exp2(steps / STEPS_PER_OCTAVE));
}

float ClampVolume(float volume) {
    // NaN or infinity becomes silence.
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

double PlayLength(const AudioClip& clip, float pitch) {
    return clip.LengthSeconds() / pitch;
}

}  // namespace keldra::engine
