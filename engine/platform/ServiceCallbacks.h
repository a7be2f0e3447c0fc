#pragma once
// Phone services answer whenever they like, and a real one from a thread of its own. Every answer
// is posted here and reaches the game only when the frame delivers the queue, at one fixed point
// (PhoneServiceSystem, right after input is polled), so game code never runs a service callback
// in the middle of its own work or off the main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace keldra::engine {

class ServiceCallbackQueue {
public:
    // `owner` identifies the service that posts, so a service that goes can drop what it left.
    void Post(const void* owner, std::function<void()> callback);
    // Runs what was posted before this call, in order. Callbacks posted while it runs wait for
    // the next delivery, so a service answering from inside a callback cannot starve the frame.
    void Deliver();
    // Forgets every undelivered callback of `owner` (its service is being replaced).
    void DropFrom(const void* owner);
    size_t Pending() const;

private:
    struct Entry {
        const void* owner;
        std::function<void()> callback;
    };
    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
    // The batch being delivered (main thread only), so DropFrom reaches it too.
    std::vector<Entry>* m_Delivering = nullptr;
};

}  // namespace keldra::engine
