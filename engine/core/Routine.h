#pragma once
// Routines: game logic that runs over several frames, written as C++20 coroutines.
//
//   Routine Blink() {
//       for (int i = 0; i < 3; ++i) {
//           m_Sprite->SetActive(false);
//           co_await WaitSeconds{0.1};
//           m_Sprite->SetActive(true);
//           co_await WaitRealSeconds{0.1};
//       }
//   }
//   StartRoutine(Blink());
//
// A routine belongs to the component that started it and stops for good when that component's
// object is deactivated or destroyed. `co_await` another Routine to run it to its end first.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Object.h"

namespace keldra::engine {

class RoutineScheduler;

// Resume after this many frames (1 = next frame).
struct WaitFrames {
    int frames = 1;
};
// Resume after this much game time (slowed and frozen by the time scale).
struct WaitSeconds {
    double seconds = 0;
};
// Resume after this much real time (not affected by the time scale).
struct WaitRealSeconds {
    double seconds = 0;
};
// Resume on the first frame on which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};

namespace detail {
enum class WaitKind { NONE, FRAMES, SCALED_SECONDS, REAL_SECONDS, CONDITION };

struct RoutinePromise;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

struct WaitState {
    WaitKind kind = WaitKind::NONE;
    int framesLeft = 0;
    double seconds = 0;  // relative until the scheduler first sees the wait
    double until = 0;
    bool armed = false;
    std::function<bool()> condition;
};
}  // namespace detail

class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineCoroutine handle) : m_Handle(handle) {}
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(m_Handle); }
    detail::RoutineCoroutine Release() { return std::exchange(m_Handle, {}); }

private:
    void Reset();
    detail::RoutineCoroutine m_Handle;
};

namespace detail {
struct RoutinePromise {
    WaitState wait;
    RoutineCoroutine child;   // a routine this one is waiting on
    RoutineCoroutine parent;  // set when this routine is being awaited

    Routine get_return_object() { return Routine{RoutineCoroutine::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    ~RoutinePromise() {
        if (child) child.destroy();
    }

    std::suspend_always await_transform(WaitFrames w) {
        wait = {};
        wait.kind = WaitKind::FRAMES;
        wait.framesLeft = w.frames < 1 ? 1 : w.frames;
        return {};
    }
    std::suspend_always await_transform(WaitSeconds w) {
        wait = {};
        wait.kind = WaitKind::SCALED_SECONDS;
        wait.seconds = w.seconds;
        return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
        wait = {};
        wait.kind = WaitKind::REAL_SECONDS;
        wait.seconds = w.seconds;
        return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
        wait = {};
        wait.kind = WaitKind::CONDITION;
        wait.condition = std::move(w.condition);
        return {};
    }

    // Awaiting a nested routine: it starts at once, and this one resumes when it ends.
    struct NestedAwaiter {
        RoutinePromise* self;
        RoutineCoroutine nested;
        bool await_ready() {
            if (!nested) return true;
            nested.resume();
            if (nested.done()) {
                nested.destroy();
                nested = {};
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<>) {
            self->wait = {};
            self->child = nested;
            nested.promise().parent = RoutineCoroutine::from_promise(*self);
        }
        void await_resume() {}
    };
    NestedAwaiter await_transform(Routine nested) { return {this, nested.Release()}; }
};
}  // namespace detail

inline void Routine::Reset() {
    if (m_Handle) m_Handle.destroy();
    m_Handle = {};
}

// Observes a started routine. Disposing stops it; it is also stopped by its owner's end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler& scheduler, uint64_t id);

    bool IsRunning() const;
    void Dispose();
    uint64_t Id() const { return m_Id; }

private:
    Ref<RoutineScheduler> m_Scheduler;
    uint64_t m_Id = 0;
};

}  // namespace keldra::engine
