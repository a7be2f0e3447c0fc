#include "engine/platform/Random.h"

#include <algorithm>
#include <chrono>

namespace keldra::engine {

namespace {

uint64_t SplitMix64(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t mixed = state;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    return mixed ^ (mixed >> 31);
}

constexpr uint32_t RotateLeft(uint32_t value, int shift) {
    return (value << shift) | (value >> (32 - shift));
}

// 2^24 - 1: the 24 bits a float mantissa holds exactly, so every step of Value() is representable.
constexpr uint32_t UNIT_STEPS = (1u << 24) - 1;

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    uint64_t mixer = seed;
    const uint64_t low = SplitMix64(mixer);
    const uint64_t high = SplitMix64(mixer);
    m_State = {static_cast<uint32_t>(low), static_cast<uint32_t>(low >> 32), static_cast<uint32_t>(high),
               static_cast<uint32_t>(high >> 32)};
    // The all-zero state would only ever produce zeros.
    if (m_State == std::array<uint32_t, 4>{}) m_State[0] = 1;
}

uint32_t Random::NextUInt32() {
    const uint32_t result = RotateLeft(m_State[1] * 5, 7) * 9;
    const uint32_t shifted = m_State[1] << 9;
    m_State[2] ^= m_State[0];
    m_State[3] ^= m_State[1];
    m_State[1] ^= m_State[2];
    m_State[0] ^= m_State[3];
    m_State[2] ^= shifted;
    m_State[3] = RotateLeft(m_State[3], 11);
    return result;
}

uint32_t Random::Below(uint32_t bound) {
    // Multiply-and-shift maps 32 random bits onto [0, bound); draws in the small uneven slice at the
    // bottom are rejected so every result is equally likely.
    uint64_t product = uint64_t{NextUInt32()} * bound;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = uint64_t{NextUInt32()} * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(int64_t{max} - int64_t{min});
    return static_cast<int32_t>(int64_t{min} + Below(span));
}

float Random::Value() {
    return static_cast<float>(NextUInt32() >> 8) / static_cast<float>(UNIT_STEPS);
}

float Random::Range(float min, float max) {
    const uint32_t step = NextUInt32() >> 8;
    // The ends are returned as given: min + (max - min) * 1 need not round back to max.
    if (step == 0) return min;
    if (step == UNIT_STEPS) return max;
    const float t = static_cast<float>(step) / static_cast<float>(UNIT_STEPS);
    // Two statements on purpose: a compiler may fuse "a + b * c" in one expression into a fused
    // multiply-add on some processors, which rounds differently and would break replays.
    const float offset = (max - min) * t;
    const float value = min + offset;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int32_t Random::NextNonNegativeInt32() {
    return static_cast<int32_t>(Below(NON_NEGATIVE_INT32_LIMIT));
}

Random& SharedRandom() {
    static Random shared(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
        (static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 1));
    return shared;
}

}  // namespace keldra::engine
