/*
 * Splits each frame's clamped seconds into real time and scaled game time, and banks the scaled
 * part in an accumulator that BeginFixedStep spends one step at a time.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace keldra::engine {

void Time::BeginFrame(double unscaledSeconds) {
    double unscaled = std::clamp(unscaledSeconds, 0.0, MAXIMUM_DELTA_TIME);
    double scaled = unscaled * m_TimeScale;
    m_UnscaledDeltaTime = static_cast<float>(unscaled);
    m_DeltaTime = static_cast<float>(scaled);
    m_RealTime += unscaled;
    m_GameTime += scaled;
    m_FixedAccumulator += scaled;
    ++m_FrameCount;
}

bool Time::BeginFixedStep() {
    // A small tolerance keeps 0.02-second steps from slipping a frame through rounding.
    constexpr double TOLERANCE = 1e-9;
    if (m_FixedAccumulator + TOLERANCE < FIXED_DELTA_TIME) return false;
    m_FixedAccumulator -= FIXED_DELTA_TIME;
    // The tolerance lets a step start with slightly less than its length banked, so the remainder
    // can dip just below zero.
    if (m_FixedAccumulator < 0) m_FixedAccumulator = 0;
    m_FixedTime += FIXED_DELTA_TIME;
    m_InFixedStep = true;
    return true;
}

void Time::DropFixedBacklog() {
    m_FixedAccumulator = 0;
}

}  // namespace keldra::engine
