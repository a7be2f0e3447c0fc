#pragma once
// A small seedable random generator (permuted congruential, 32-bit output) for effects that
// want variety but the same variety on every run with the same seed.
#include <cstdint>

namespace keldra::engine {

class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853C49E6748FEA9Bull, uint64_t stream = 0xDA3E39CB94B95BDBull) {
        Seed(seed, stream);
    }

    void Seed(uint64_t seed, uint64_t stream = 0xDA3E39CB94B95BDBull) {
        m_State = 0;
        m_Increment = (stream << 1u) | 1u;
        Next();
        m_State += seed;
        Next();
    }

    uint32_t Next() {
        const uint64_t old = m_State;
        m_State = old * 6364136223846793005ull + m_Increment;
        const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }

    // Uniform in [0, 1).
    float NextFloat() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [low, high).
    float Range(float low, float high) { return low + (high - low) * NextFloat(); }

private:
    uint64_t m_State = 0;
    uint64_t m_Increment = 1;
};

}  // namespace keldra::engine
