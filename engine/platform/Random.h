#pragma once
// Seedable random numbers that give the same sequence for the same seed on every device, so a
// replay or a test recorded on one machine plays out the same on another. The generator is
// xoshiro128** (32-bit output, period 2^128 - 1); a 64-bit seed is spread over its 128-bit state
// with two steps of splitmix64. Ranges are reduced by our own code rather than the standard
// library's distributions, whose results differ between standard library implementations.
//
// Not thread-safe: game code draws from one thread.
#include <array>
#include <cstdint>

namespace keldra::engine {

class Random {
public:
    static constexpr uint64_t DEFAULT_SEED = 0x4B454C4452410001ull;
    // The largest value NextNonNegativeInt32 can return is one less than this.
    static constexpr int32_t NON_NEGATIVE_INT32_LIMIT = 2147483647;

    explicit Random(uint64_t seed = DEFAULT_SEED);

    // Restarts the sequence: after Seed(s) the draws are those of a new Random(s).
    void Seed(uint64_t seed);

    // The raw generator output, uniform over all 2^32 values.
    uint32_t NextUInt32();

    // Uniform in [min, max); returns min when max <= min.
    int32_t Range(int32_t min, int32_t max);

    // Uniform in [min, max] with both ends reachable (2^24 evenly spaced steps). With max < min the
    // result lies between them all the same.
    float Range(float min, float max);

    // Uniform in [0, 1], both ends included.
    float Value();

    // Uniform in [0, 2147483647), i.e. 0 up to and including 2147483646.
    int32_t NextNonNegativeInt32();

private:
    // Uniform in [0, bound) for bound > 0, without the bias of a plain modulo.
    uint32_t Below(uint32_t bound);

    std::array<uint32_t, 4> m_State{};
};

// The generator shared by the whole process. It starts seeded from the clock so each run plays
// differently; replays, headless runs and tests call SharedRandom().Seed(...) to fix the sequence.
Random& SharedRandom();

}  // namespace keldra::engine
