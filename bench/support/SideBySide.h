#pragma once
// Two ways of doing the same work timed in one loop, reported per step with their ratio.
#include <benchmark/benchmark.h>

#include <chrono>

namespace keldra::bench {

using Clock = std::chrono::steady_clock;

inline void ReportSideBySide(benchmark::State& state, Clock::duration bareTime, Clock::duration oursTime) {
    const double steps = static_cast<double>(state.iterations());
    const double bareMicroseconds = std::chrono::duration<double, std::micro>(bareTime).count() / steps;
    const double oursMicroseconds = std::chrono::duration<double, std::micro>(oursTime).count() / steps;
    state.counters["bare_us"] = bareMicroseconds;
    state.counters["ours_us"] = oursMicroseconds;
    state.counters["ratio"] = oursMicroseconds / bareMicroseconds;
}

}  // namespace keldra::bench
