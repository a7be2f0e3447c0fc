#pragma once
// Changing a clip's pitch by changing its speed: the samples are stretched or squeezed so
// that pitch 2 plays an octave up in half the time. SDL_mixer plays chunks only at their own
// rate, so pitched voices play resampled copies (see PitchedChunkCache).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace keldra::engine {

// How many frames `frames` become at `pitch` (at least one when there was any).
size_t PitchedFrameCount(size_t frames, double pitch);

// Interleaved 16-bit frames resampled by straight-line interpolation. There is no filter
// against aliasing when pitching up: effects are short and rarely pitched far, and a filter
// would cost more than it is heard.
std::vector<int16_t> ResampleForPitch(std::span<const int16_t> interleaved, int channelCount, double pitch);

}  // namespace keldra::engine
