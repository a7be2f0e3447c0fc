#pragma once
// Base of everything that can be destroyed while others still point at it, and the handle
// that observes it. A handle reads as null from the moment its target is destroyed (not
// only when the memory goes), so game code can test "is this still something" anywhere.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace keldra::engine {

namespace detail {
// Shared by an object and every handle to it. Single-threaded by design: the whole game runs
// on the main thread.
struct LifeBlock {
    uint32_t handles = 0;
    bool alive = true;
    bool owned = true;  // the object itself still exists

    void Release() {
        if (--handles == 0 && !owned) delete this;
    }
};
}  // namespace detail

class Object {
public:
    Object() : m_Life(new detail::LifeBlock) {}
    virtual ~Object() {
        m_Life->alive = false;
        m_Life->owned = false;
        if (m_Life->handles == 0) delete m_Life;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once destroyed, even while the memory waits for the end of the frame.
    bool IsAlive() const { return m_Life->alive; }

protected:
    void MarkDead() { m_Life->alive = false; }

private:
    template <class>
    friend class Ref;
    detail::LifeBlock* m_Life;
};

// Observing handle. Never owns; `Get()` is null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }
    Ref(const Ref& other) { Reset(other.Get()); }
    Ref(Ref&& other) noexcept : m_Target(other.m_Target), m_Life(other.m_Life) {
        other.m_Target = nullptr;
        other.m_Life = nullptr;
    }
    Ref& operator=(const Ref& other) {
        if (this != &other) Reset(other.Get());
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Clear();
            m_Target = std::exchange(other.m_Target, nullptr);
            m_Life = std::exchange(other.m_Life, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    ~Ref() { Clear(); }

    T* Get() const { return m_Life != nullptr && m_Life->alive ? m_Target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class>
    friend class Ref;

    void Reset(T* target) {
        Clear();
        if (target == nullptr) return;
        m_Target = target;
        m_Life = static_cast<const Object*>(target)->m_Life;
        ++m_Life->handles;
    }
    void Clear() {
        if (m_Life != nullptr) m_Life->Release();
        m_Target = nullptr;
        m_Life = nullptr;
    }

    T* m_Target = nullptr;
    detail::LifeBlock* m_Life = nullptr;
};

}  // namespace keldra::engine
