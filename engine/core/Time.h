#pragma once
// Frame and physics clocks. Game logic reads time only from here, never from the wall clock,
// so a headless run at a fixed frame time always plays out the same way.
#include <cstdint>

namespace keldra::engine {

enum class TimeKind {
    SCALED,  // game time: slowed by the time scale, frozen at scale 0
    REAL,    // real time: runs on whatever the time scale is
};

class Time {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    // A long stall (a debugger, a background pause) must not turn into a burst of catch-up steps.
    static constexpr double MAXIMUM_DELTA_TIME = 0.2;
    static constexpr int DEFAULT_TARGET_FRAME_RATE = 60;

    // Seconds of game time this frame; inside a fixed step, the fixed step's length.
    float DeltaTime() const { return m_InFixedStep ? FIXED_DELTA_TIME : m_DeltaTime; }
    float UnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    float FixedDeltaTime() const { return FIXED_DELTA_TIME; }
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale < 0 ? 0 : scale; }

    double GameTime() const { return m_InFixedStep ? m_FixedTime : m_GameTime; }
    double RealTime() const { return m_RealTime; }
    double FixedTime() const { return m_FixedTime; }
    double Now(TimeKind kind) const { return kind == TimeKind::SCALED ? m_GameTime : m_RealTime; }
    int64_t FrameCount() const { return m_FrameCount; }
    bool InFixedStep() const { return m_InFixedStep; }

    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { m_TargetFrameRate = framesPerSecond; }

    // Driven by the runtime's frame loop.
    void BeginFrame(double unscaledSeconds);
    bool BeginFixedStep();
    void EndFixedStep() { m_InFixedStep = false; }
    // The frame ran as many fixed steps as it may: the time left over is not owed to later
    // frames (at a time scale above 1 it would pile up into a lasting burst of steps).
    void DropFixedBacklog();

private:
    float m_DeltaTime = 0;
    float m_UnscaledDeltaTime = 0;
    float m_TimeScale = 1;
    double m_GameTime = 0;
    double m_RealTime = 0;
    double m_FixedTime = 0;
    double m_FixedAccumulator = 0;
    int64_t m_FrameCount = 0;
    bool m_InFixedStep = false;
    int m_TargetFrameRate = DEFAULT_TARGET_FRAME_RATE;
};

}  // namespace keldra::engine
