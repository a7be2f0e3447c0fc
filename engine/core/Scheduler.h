#pragma once
// One-shot timers, per-frame callbacks and routines, each tied to the life of an owner
// object: when the owner is destroyed, what it started is dropped without being called.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace keldra::engine {

class Component;
class TimerQueue;

class TimerHandle {
public:
    TimerHandle() = default;
    TimerHandle(TimerQueue& queue, uint64_t id);
    // True until the timer has fired, was cancelled or lost its owner.
    bool IsPending() const;
    void Cancel();

private:
    Ref<TimerQueue> m_Queue;
    uint64_t m_Id = 0;
};

class TimerQueue final : public Object {
public:
    // Calls `callback` once, `seconds` from now on the given clock, unless `owner` is gone by then.
    TimerHandle Start(Ref<Object> owner, double seconds, TimeKind kind, std::function<void()> callback,
                      std::string tag = {});
    // Calls `callback` once per frame until cancelled or the owner is gone.
    TimerHandle EveryFrame(Ref<Object> owner, std::function<void()> callback);

    void Cancel(uint64_t id);
    void CancelTagged(const Object& owner, std::string_view tag);  // empty tag: every tagged one
    bool HasTagged(const Object& owner, std::string_view tag) const;
    bool IsPending(uint64_t id) const;
    void Clear() { m_Entries.clear(); }
    size_t Count() const { return m_Entries.size(); }

    void Bind(const Time& time) { m_Time = &time; }
    // Fires what is due, in the order it fell due.
    void Run();

private:
    struct Entry {
        uint64_t id;
        Ref<Object> owner;
        const Object* ownerKey;
        double due;
        TimeKind kind;
        bool everyFrame;
        bool cancelled;
        std::string tag;
        std::function<void()> callback;
    };
    Entry* FindEntry(uint64_t id);
    const Entry* FindEntry(uint64_t id) const;

    const Time* m_Time = nullptr;
    std::vector<Entry> m_Entries;
    uint64_t m_NextId = 0;
};

class RoutineScheduler final : public Object {
public:
    ~RoutineScheduler() override { Clear(); }

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(uint64_t id);
    void StopAll(const Component& owner);
    bool IsRunning(uint64_t id) const;
    size_t Count() const { return m_Entries.size(); }
    void Clear();

    void Bind(const Time& time) { m_Time = &time; }
    // Resumes every routine whose wait is over; called once per frame after Update.
    void Run();

private:
    struct Entry {
        uint64_t id;
        Ref<Component> owner;
        uint32_t epoch;
        detail::RoutineCoroutine top;
        int64_t lastFrame;
        bool stopped;
    };
    bool IsOwnerGone(const Entry& entry) const;
    bool IsReady(detail::RoutineCoroutine innermost, const Entry& entry);
    void Arm(detail::RoutineCoroutine innermost);
    // Resumes the innermost routine and unwinds finished nested routines. True when the whole
    // routine has finished.
    bool Step(Entry& entry);
    void Compact();

    const Time* m_Time = nullptr;
    std::vector<Entry> m_Entries;
    uint64_t m_NextId = 0;
    int m_RunDepth = 0;
};

}  // namespace keldra::engine
