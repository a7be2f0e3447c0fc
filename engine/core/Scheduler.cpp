/*
 * Runs delayed callbacks and coroutine routines against the game and real clocks. TimerQueue::Run
 * collects the due timers and then calls them, looking entries up by id because callbacks can
 * change the list. RoutineScheduler::Start steps a routine to its first wait, and Run later
 * resumes those whose wait is over. In both, cancelling or stopping sets a flag and entries are
 * erased once no callback can be using them; a vanished owner ends its entries too. Bind a clock
 * first: without one, TimerQueue::Run does nothing.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
// Timers compare against accumulated frame times; a hair of tolerance keeps a 0.5 s timer
// from slipping one frame because 30 sixtieths summed to 0.4999999.
constexpr double DUE_TOLERANCE = 1e-7;
}  // namespace

TimerHandle::TimerHandle(TimerQueue& queue, uint64_t id) : m_Queue(queue), m_Id(id) {}

bool TimerHandle::IsPending() const {
    return m_Queue && m_Queue->IsPending(m_Id);
}

void TimerHandle::Cancel() {
    if (m_Queue) m_Queue->Cancel(m_Id);
}

// Due time is the chosen clock plus `seconds`: started at 2.0 with 0.5, it is due at 2.5. Zero or
// negative seconds are due at the next Run.
TimerHandle TimerQueue::Start(Ref<Object> owner, double seconds, TimeKind kind,
                              std::function<void()> callback, std::string tag) {
    double now = m_Time != nullptr ? m_Time->Now(kind) : 0.0;
    uint64_t id = ++m_NextId;
    // Has to be read before `owner` is moved into the entry. It serves as an identity to compare
    // with, not as a pointer to follow.
    const Object* key = owner.Get();
    m_Entries.push_back(
        {id, std::move(owner), key, now + seconds, kind, false, false, std::move(tag), std::move(callback)});
    return {*this, id};
}

TimerHandle TimerQueue::EveryFrame(Ref<Object> owner, std::function<void()> callback) {
    uint64_t id = ++m_NextId;
    const Object* key = owner.Get();
    // The due time and clock kind are placeholders, since Run tests everyFrame first. With an
    // empty tag, CancelTagged passes it over.
    m_Entries.push_back({id, std::move(owner), key, 0, TimeKind::REAL, true, false, {}, std::move(callback)});
    return {*this, id};
}

TimerQueue::Entry* TimerQueue::FindEntry(uint64_t id) {
    for (Entry& entry : m_Entries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

const TimerQueue::Entry* TimerQueue::FindEntry(uint64_t id) const {
    return const_cast<TimerQueue*>(this)->FindEntry(id);
}

void TimerQueue::Cancel(uint64_t id) {
    if (Entry* entry = FindEntry(id)) entry->cancelled = true;
}

// An empty `tag` cancels all of the owner's tagged timers; untagged ones are left running.
void TimerQueue::CancelTagged(const Object& owner, std::string_view tag) {
    for (Entry& entry : m_Entries) {
        if (entry.ownerKey == &owner && !entry.tag.empty() && (tag.empty() || entry.tag == tag)) {
            entry.cancelled = true;
        }
    }
}

bool TimerQueue::HasTagged(const Object& owner, std::string_view tag) const {
    for (const Entry& entry : m_Entries) {
        // The owner handle is tested as well as the address, because a new object may occupy the
        // address of a destroyed one.
        if (!entry.cancelled && entry.owner && entry.ownerKey == &owner && entry.tag == tag) return true;
    }
    return false;
}

// Already false inside a one-shot timer's own callback, since Run flags the entry before calling
// it.
bool TimerQueue::IsPending(uint64_t id) const {
    const Entry* entry = FindEntry(id);
    return entry != nullptr && !entry->cancelled && entry->owner;
}

void TimerQueue::Run() {
    if (m_Time == nullptr) return;
    // Collect what is due first: callbacks may start or cancel timers.
    struct Due {
        double due;
        uint64_t id;
    };
    std::vector<Due> due;
    for (const Entry& entry : m_Entries) {
        if (entry.cancelled || !entry.owner) continue;
        if (entry.everyFrame || entry.due <= m_Time->Now(entry.kind) + DUE_TOLERANCE) {
            // The -1 sorts per-frame callbacks ahead of timers due at zero or later. The stable
            // sort keeps equal due times in start order.
            due.push_back({entry.everyFrame ? -1.0 : entry.due, entry.id});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.due < b.due; });
    for (const Due& item : due) {
        Entry* entry = FindEntry(item.id);
        // Checked again because an earlier callback in this loop may have cancelled this timer or
        // destroyed its owner.
        if (entry == nullptr || entry->cancelled || !entry->owner) continue;
        // Copied, because a callback that starts a timer may reallocate m_Entries and destroy the
        // function while it is executing.
        std::function<void()> callback = entry->callback;
        if (!entry->everyFrame) entry->cancelled = true;
        callback();
    }
    std::erase_if(m_Entries, [](const Entry& entry) { return entry.cancelled || !entry.owner; });
}

RoutineHandle::RoutineHandle(RoutineScheduler& scheduler, uint64_t id) : m_Scheduler(scheduler), m_Id(id) {}

bool RoutineHandle::IsRunning() const {
    return m_Scheduler && m_Scheduler->IsRunning(m_Id);
}

void RoutineHandle::Dispose() {
    if (m_Scheduler) m_Scheduler->Stop(m_Id);
}

// From here the scheduler destroys the coroutine frame, in Compact or Clear. The owner's epoch is
// stored so that a later change of it ends the routine even though the owner still exists.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    uint64_t id = ++m_NextId;
    Entry entry{id,
                Ref<Component>(owner),
                owner.m_RoutineEpoch,
                routine.Release(),
                m_Time != nullptr ? m_Time->FrameCount() : 0,
                false};
    m_Entries.push_back(entry);
    // Runs at once up to its first wait, like any other call the owner makes.
    ++m_RunDepth;
    bool finished = Step(m_Entries.back());
    --m_RunDepth;
    if (finished) {
        // Searched by id, since routines started during Step may have moved the entries and this
        // one need not be last any more.
        for (Entry& e : m_Entries) {
            if (e.id == id) e.stopped = true;
        }
    }
    Compact();
    return {*this, id};
}

// A routine may stop itself. Its frame can't be destroyed while it executes, so Compact holds back
// until m_RunDepth is zero.
void RoutineScheduler::Stop(uint64_t id) {
    for (Entry& entry : m_Entries) {
        if (entry.id == id) entry.stopped = true;
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (Entry& entry : m_Entries) {
        // An owner whose handle already reads null matches nothing here; IsOwnerGone catches its
        // routines.
        if (entry.owner.Get() == &owner) entry.stopped = true;
    }
    Compact();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (const Entry& entry : m_Entries) {
        if (entry.id == id) return !entry.stopped && !IsOwnerGone(entry);
    }
    return false;
}

bool RoutineScheduler::IsOwnerGone(const Entry& entry) const {
    Component* owner = entry.owner.Get();
    return owner == nullptr || owner->m_RoutineEpoch != entry.epoch;
}

void RoutineScheduler::Clear() {
    // Destroying a frame runs destructors of its locals, which must not see a half-cleared list.
    std::vector<Entry> entries = std::move(m_Entries);
    m_Entries.clear();
    for (Entry& entry : entries) {
        if (entry.top) entry.top.destroy();
    }
}

// Turns a duration into an end time when the routine suspends: 0.5 s at game time 3.0 gives 3.5.
// The armed flag keeps a second call from pushing that time back.
void RoutineScheduler::Arm(detail::RoutineCoroutine innermost) {
    detail::WaitState& wait = innermost.promise().wait;
    if (wait.armed || m_Time == nullptr) return;
    if (wait.kind == detail::WaitKind::SCALED_SECONDS) wait.until = m_Time->GameTime() + wait.seconds;
    if (wait.kind == detail::WaitKind::REAL_SECONDS) wait.until = m_Time->RealTime() + wait.seconds;
    wait.armed = true;
}

namespace {
// A routine that waits on another is suspended until the child finishes, so the deepest frame is
// the one to test and resume.
detail::RoutineCoroutine Innermost(detail::RoutineCoroutine top) {
    while (top.promise().child) top = top.promise().child;
    return top;
}
}  // namespace

bool RoutineScheduler::IsReady(detail::RoutineCoroutine innermost, const Entry& entry) {
    if (m_Time == nullptr) return true;
    // A routine started or stepped in this frame waits for the next one at the earliest, and this
    // frame doesn't count towards a FRAMES wait.
    if (entry.lastFrame == m_Time->FrameCount()) return false;  // already ran this frame
    detail::WaitState& wait = innermost.promise().wait;
    switch (wait.kind) {
        case detail::WaitKind::NONE:
            return true;
        case detail::WaitKind::FRAMES:
            // The test itself counts down, so call IsReady once per frame. Suspended in frame 10
            // with framesLeft 2, the routine gets 1 in frame 11 and resumes in frame 12.
            return --wait.framesLeft <= 0;
        case detail::WaitKind::SCALED_SECONDS:
            return m_Time->GameTime() + DUE_TOLERANCE >= wait.until;
        case detail::WaitKind::REAL_SECONDS:
            return m_Time->RealTime() + DUE_TOLERANCE >= wait.until;
        case detail::WaitKind::CONDITION:
            // An empty condition counts as met; otherwise the routine would wait forever.
            return !wait.condition || wait.condition();
    }
    return true;
}

bool RoutineScheduler::Step(Entry& entry) {
    uint64_t id = entry.id;
    detail::RoutineCoroutine current = Innermost(entry.top);
    // Clears the finished wait before resuming. A leftover armed flag would make Arm keep the old
    // end time for the next wait.
    current.promise().wait = {};
    current.resume();
    // `entry` may have moved: the routine can start other routines while it runs.
    while (current.done()) {
        detail::RoutineCoroutine parent = current.promise().parent;
        // The outermost routine has finished. Its frame is left for Compact to destroy once the
        // caller has flagged the entry.
        if (!parent) return true;
        // Unlinked before the child is destroyed, so Innermost can't follow a dangling handle. The
        // parent then resumes in this same call, so a finishing child costs no extra frame.
        parent.promise().child = {};
        current.destroy();
        current = parent;
        current.promise().wait = {};
        current.resume();
    }
    Arm(current);
    for (Entry& e : m_Entries) {
        if (e.id == id) e.lastFrame = m_Time != nullptr ? m_Time->FrameCount() : 0;
    }
    return false;
}

void RoutineScheduler::Run() {
    ++m_RunDepth;
    // Routines started during the walk land past `count`; Start has already given them their first
    // step. Indexes stay valid because m_RunDepth blocks erasing, while references might not
    // survive a reallocation.
    const size_t count = m_Entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_Entries[i].stopped) continue;
        if (IsOwnerGone(m_Entries[i])) {
            m_Entries[i].stopped = true;
            continue;
        }
        detail::RoutineCoroutine innermost = Innermost(m_Entries[i].top);
        if (!IsReady(innermost, m_Entries[i])) continue;
        if (Step(m_Entries[i])) m_Entries[i].stopped = true;
    }
    --m_RunDepth;
    Compact();
}

// Does nothing while a routine is being stepped; the outermost Start or Run calls it again when
// done.
void RoutineScheduler::Compact() {
    if (m_RunDepth > 0) return;
    for (Entry& entry : m_Entries) {
        if (!entry.stopped && IsOwnerGone(entry)) entry.stopped = true;
    }
    std::vector<detail::RoutineCoroutine> finished;
    std::erase_if(m_Entries, [&](const Entry& entry) {
        if (!entry.stopped) return false;
        finished.push_back(entry.top);
        return true;
    });
    // Destroyed after the erase, because destructors of a frame's locals may call back into the
    // scheduler and change m_Entries.
    for (detail::RoutineCoroutine handle : finished) handle.destroy();
}

}  // namespace keldra::engine
