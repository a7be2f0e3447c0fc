/*
 * Makes the pitched copy in two stages: the output length is fixed first, then each output frame
 * is blended from the two input frames around its position, channel by channel.
 */
#include "engine/audio/Resample.h"

#include <algorithm>
#include <cmath>

namespace keldra::engine {

size_t PitchedFrameCount(size_t frames, double pitch) {
    // Written as a negation so that a NaN pitch also lands here and leaves the length unchanged.
    if (frames == 0 || !(pitch > 0)) return frames;
    auto pitched = static_cast<size_t>(std::llround(static_cast<double>(frames) / pitch));
    return std::max<size_t>(pitched, 1);
}

std::vector<int16_t> ResampleForPitch(std::span<const int16_t> interleaved, int channelCount, double pitch) {
    if (channelCount <= 0) return {};
    auto channels = static_cast<size_t>(channelCount);
    size_t inputFrames = interleaved.size() / channels;
    size_t outputFrames = PitchedFrameCount(inputFrames, pitch);
    std::vector<int16_t> output(outputFrames * channels);
    if (inputFrames == 0) return output;
    // The step keeps the exact output length, so the pitched copy lasts length / pitch.
    double step = static_cast<double>(inputFrames) / static_cast<double>(outputFrames);
    // With 3 frames at pitch 2 the output has 2 frames and the step is 1.5, so output frame 1 lies
    // halfway between input frames 1 and 2.
    for (size_t frame = 0; frame < outputFrames; ++frame) {
        double position = static_cast<double>(frame) * step;
        size_t first = std::min(static_cast<size_t>(position), inputFrames - 1);
        // At the last input frame both indices meet, so nothing past the end is read.
        size_t second = std::min(first + 1, inputFrames - 1);
        double blend = position - static_cast<double>(first);
        for (size_t channel = 0; channel < channels; ++channel) {
            double a = interleaved[first * channels + channel];
            double b = interleaved[second * channels + channel];
            output[frame * channels + channel] = static_cast<int16_t>(std::lround(a + (b - a) * blend));
        }
    }
    return output;
}

}  // namespace keldra::engine
