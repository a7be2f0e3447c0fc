#pragma once
// Multicast callbacks. Listeners may be added or removed while the event is being raised:
// a listener removed during a raise is not called afterwards, one added during a raise is
// first called by the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace keldra::engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId Add(Callback callback) {
        ListenerId id = ++m_NextId;
        m_Listeners.push_back({id, std::move(callback)});
        return id;
    }

    // Removing an id that is not (or no longer) listening does nothing.
    void Remove(ListenerId id) {
        for (Listener& listener : m_Listeners) {
            if (listener.id == id) {
                listener.callback = nullptr;
                listener.id = 0;
                m_HasHoles = true;
            }
        }
        Compact();
    }

    void Clear() {
        for (Listener& listener : m_Listeners) {
            listener.callback = nullptr;
            listener.id = 0;
        }
        m_HasHoles = !m_Listeners.empty();
        Compact();
    }

    bool IsEmpty() const {
        for (const Listener& listener : m_Listeners) {
            if (listener.id != 0) return false;
        }
        return true;
    }
    size_t Count() const {
        size_t count = 0;
        for (const Listener& listener : m_Listeners) count += listener.id != 0 ? 1 : 0;
        return count;
    }

    void Raise(Args... args) {
        ++m_RaiseDepth;
        const size_t count = m_Listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_Listeners[i].id == 0) continue;
            // Copy: the callback may remove itself, which clears the stored function.
            Callback callback = m_Listeners[i].callback;
            callback(args...);
        }
        --m_RaiseDepth;
        Compact();
    }

    ListenerId operator+=(Callback callback) { return Add(std::move(callback)); }
    void operator-=(ListenerId id) { Remove(id); }

    // Moves the listeners into a new event; ids keep counting so an old id never names a new one.
    Event DetachListeners() {
        Event detached;
        detached.m_Listeners = std::move(m_Listeners);
        detached.m_HasHoles = m_HasHoles;
        m_Listeners.clear();
        m_HasHoles = false;
        return detached;
    }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
    };

    void Compact() {
        if (m_RaiseDepth > 0 || !m_HasHoles) return;
        std::erase_if(m_Listeners, [](const Listener& listener) { return listener.id == 0; });
        m_HasHoles = false;
    }

    std::vector<Listener> m_Listeners;
    ListenerId m_NextId = 0;
    int m_RaiseDepth = 0;
    bool m_HasHoles = false;
};

// An event whose listeners are dropped once it has been raised: a listener hears exactly one
// raise. Listeners added while it is being raised wait for the next raise.
template <class... Args>
class OnceEvent {
public:
    using Callback = typename Event<Args...>::Callback;

    ListenerId Add(Callback callback) { return m_Event.Add(std::move(callback)); }
    void Remove(ListenerId id) { m_Event.Remove(id); }
    void Clear() { m_Event.Clear(); }
    bool IsEmpty() const { return m_Event.IsEmpty(); }

    void Raise(Args... args) {
        Event<Args...> raising = m_Event.DetachListeners();
        raising.Raise(args...);
    }

    ListenerId operator+=(Callback callback) { return Add(std::move(callback)); }

private:
    Event<Args...> m_Event;
};

}  // namespace keldra::engine
