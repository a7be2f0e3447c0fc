#pragma once
// Multicast callbacks. Listeners may be added or removed while the event is being raised:
// a listener removed during a raise is not called afterwards, one added during a raise is
// first called by the next raise.
//
// A listener added with an owner (the object whose `this` the callback uses) lives no longer
// than the owner: once the owner is destroyed the listener is dropped without being called, as
// timers are.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace keldra::engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId Add(Callback callback) {
        ListenerId id = ++m_NextId;
        m_Listeners.push_back({id, std::move(callback), {}, false});
        return id;
    }
    // Listening on behalf of an owner already destroyed is a mistake in the caller: it is
    // refused with an error line (and id 0, which names no listener).
    ListenerId Add(Ref<Object> owner, Callback callback) {
        if (!owner) {
            LogError("Event: a listener was added for an owner that is already destroyed; it is ignored");
            return 0;
        }
        ListenerId id = ++m_NextId;
        m_Listeners.push_back({id, std::move(callback), std::move(owner), true});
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

    bool IsEmpty() const { return Count() == 0; }
    size_t Count() const {
        size_t count = 0;
        for (const Listener& listener : m_Listeners) count += listener.IsListening() ? 1 : 0;
        return count;
    }

    void Raise(Args... args) {
        ++m_RaiseDepth;
        const size_t count = m_Listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_Listeners[i].id == 0) continue;
            if (!m_Listeners[i].IsListening()) {
                m_Listeners[i].callback = nullptr;
                m_Listeners[i].id = 0;
                m_HasHoles = true;
                continue;
            }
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
        Ref<Object> owner;
        bool hasOwner;

        bool IsListening() const { return id != 0 && (!hasOwner || owner); }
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
    ListenerId Add(Ref<Object> owner, Callback callback) {
        return m_Event.Add(std::move(owner), std::move(callback));
    }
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
