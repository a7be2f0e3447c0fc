#pragma once
// Base of everything attached to a scene object. The engine calls the virtual callbacks in
// the frame order of Runtime::Frame; a component overrides only the ones it needs (the engine
// notices which per-frame callbacks are overridden and calls only those).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace keldra::engine {

class GameObject;
class Transform;
class Scene;
class Runtime;

// What a contact callback is told about the meeting of two 2D colliders.
struct Collision2D {
    GameObject* other = nullptr;  // the other object
    Vec2 point;                   // first contact point, world
    Vec2 normal;                  // from this object towards the other
    Vec2 relativeVelocity;        // other's velocity minus this one's at the contact
};

namespace detail {
enum CallbackBits : uint8_t {
    CALLS_FIXED_UPDATE = 1 << 0,
    CALLS_UPDATE = 1 << 1,
    CALLS_LATE_UPDATE = 1 << 2,
    CALLS_ALL = CALLS_FIXED_UPDATE | CALLS_UPDATE | CALLS_LATE_UPDATE,
};
enum UpdateListIndex { FIXED_UPDATE_LIST, UPDATE_LIST, LATE_UPDATE_LIST, UPDATE_LIST_COUNT };
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Runtime& GetRuntime() const;
    const Time& GetTime() const;
    Time& GetMutableTime() const;

    bool IsEnabled() const { return m_Enabled; }
    // Disabling runs OnDisable (routines keep going, as they belong to the object's life).
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait. Returns an empty handle (and logs) when
    // the object is inactive, where a routine would never run.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Calls the method registered under this name for this component's type after `delay`
    // seconds of game time. Cancelled by CancelInvoke or when the component goes.
    void Invoke(std::string_view methodName, float delaySeconds);
    void CancelInvoke(std::string_view methodName);
    void CancelInvoke();
    bool IsInvoking(std::string_view methodName) const;

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, dispatched after the physics step (never from inside it).
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(GameObject& /*other*/) {}
    virtual void OnTriggerExit2D(GameObject& /*other*/) {}

    // Which per-frame callbacks this type overrides (set by AddComponent and the registry).
    void SetCallbackMask(uint8_t mask) { m_CallbackMask = mask; }

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    friend class TemplateInstancer;

    void HandleActivated();
    void HandleDeactivated();

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_EnableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_Started = false;
    bool m_StartPending = false;
    bool m_Destroying = false;
    uint8_t m_CallbackMask = detail::CALLS_ALL;
    uint32_t m_RoutineEpoch = 0;  // bumped when the object's routines must stop
    int m_UpdateSlots[detail::UPDATE_LIST_COUNT] = {-1, -1, -1};
};

// Finds out at compile time which per-frame callbacks T overrides, so a scene with thousands
// of objects does not call thousands of empty functions. An override the check cannot see
// (private) counts as overridden.
template <class T>
constexpr uint8_t DetectCallbacks() {
    uint8_t mask = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            mask |= detail::CALLS_FIXED_UPDATE;
    } else {
        mask |= detail::CALLS_FIXED_UPDATE;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            mask |= detail::CALLS_UPDATE;
    } else {
        mask |= detail::CALLS_UPDATE;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            mask |= detail::CALLS_LATE_UPDATE;
    } else {
        mask |= detail::CALLS_LATE_UPDATE;
    }
    return mask;
}

}  // namespace keldra::engine

// Component::GetComponent needs the whole GameObject; it is defined at the end of that header.
#include "engine/core/GameObject.h"
