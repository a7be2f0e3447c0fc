/*
 * Passes callbacks from posting threads to the thread that calls Deliver, holding the mutex for
 * list access but not while a callback runs.
 */
#include "engine/platform/ServiceCallbacks.h"

#include <utility>

namespace keldra::engine {

void ServiceCallbackQueue::Post(const void* owner, std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(m_Mutex);
    m_Entries.push_back({owner, std::move(callback)});
}

void ServiceCallbackQueue::Deliver() {
    std::vector<Entry> due;
    {
        std::lock_guard lock(m_Mutex);
        // Emptying the list under the lock lets callbacks call Post or DropFrom later, which would
        // deadlock if this non-recursive mutex were still held.
        due.swap(m_Entries);
    }
    for (size_t i = 0; i < due.size(); ++i) {
        // A callback may replace a service; what that service still had queued is dropped.
        if (!due[i].callback) continue;
        // Moved to a local so that a DropFrom for the same owner cannot destroy the function while
        // it runs.
        std::function<void()> callback = std::move(due[i].callback);
        m_Delivering = &due;
        callback();
        m_Delivering = nullptr;
    }
}

void ServiceCallbackQueue::DropFrom(const void* owner) {
    std::lock_guard lock(m_Mutex);
    std::erase_if(m_Entries, [owner](const Entry& entry) { return entry.owner == owner; });
    // Entries of the running batch are emptied, not erased, so Deliver's index stays valid.
    if (m_Delivering != nullptr) {
        for (Entry& entry : *m_Delivering) {
            if (entry.owner == owner) entry.callback = nullptr;
        }
    }
}

size_t ServiceCallbackQueue::Pending() const {
    std::lock_guard lock(m_Mutex);
    return m_Entries.size();
}

}  // namespace keldra::engine
