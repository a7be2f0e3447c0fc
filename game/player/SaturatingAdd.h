#pragma once
// Counts and balances come from stored settings, which a damaged or edited save can set to any
// 32-bit value; adding to them must never overflow.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace keldra {

constexpr int32_t AddSaturated(int32_t value, int64_t addition) {
    int64_t sum = static_cast<int64_t>(value) + addition;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace keldra
