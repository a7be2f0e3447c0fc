/*
 * Runs a component's lifecycle and forwards its routine and timer requests to the runtime. The
 * scene and runtime are reached through the owning object, so these calls need a component already
 * attached to one. HandleActivated and SetEnabled(true) lead to Awake and OnEnable;
 * HandleDeactivated and SetEnabled(false) lead to OnDisable. m_EnableCalled is the state they
 * share: it pairs each OnEnable with at most one OnDisable and each scene registration with its
 * removal.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace keldra::engine {

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}
Scene& Component::GetScene() const {
    return m_GameObject->GetScene();
}
Runtime& Component::GetRuntime() const {
    return GetScene().GetRuntime();
}
const Time& Component::GetTime() const {
    return GetRuntime().GetTime();
}
Time& Component::GetMutableTime() const {
    return GetRuntime().GetTime();
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && IsAlive() && m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    if (enabled) {
        // On an inactive object only the flag changes; HandleActivated reads it when the object
        // becomes active.
        if (m_GameObject->ActiveInHierarchy()) HandleActivated();
    } else if (m_EnableCalled) {
        // Cleared before OnDisable, so a callback that disables again does not run it twice.
        m_EnableCalled = false;
        GetScene().UnregisterEnabled(*this);
        OnDisable();
    }
}

void Component::HandleActivated() {
    if (m_Destroying) return;
    if (!m_Awoken) {
        m_Awoken = true;
        Awake();
    }
    // Everything is tested again because Awake may have disabled, destroyed or deactivated this
    // component.
    if (m_Enabled && !m_EnableCalled && !m_Destroying && m_GameObject->ActiveInHierarchy()) {
        m_EnableCalled = true;
        GetScene().RegisterEnabled(*this);
        OnEnable();
    }
}

void Component::HandleDeactivated() {
    // Bumped even for a disabled component, since its routines may still be running.
    ++m_RoutineEpoch;
    if (m_EnableCalled) {
        m_EnableCalled = false;
        GetScene().UnregisterEnabled(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive() || !m_GameObject->ActiveInHierarchy()) {
        LogWarning("StartRoutine: '", m_GameObject->Name(), "' is inactive, so the routine cannot run");
        return {};
    }
    return GetRuntime().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    GetRuntime().Routines().StopAll(*this);
}

void Component::Invoke(std::string_view methodName, float delaySeconds) {
    // typeid of *this gives the most derived type, so methods registered for the subclass are
    // found.
    const ComponentType* type = ComponentRegistry::Global().FindByTypeId(typeid(*this));
    const ComponentMethod* method = type != nullptr ? type->FindMethod(methodName) : nullptr;
    if (method == nullptr) {
        LogError("Invoke: ", type != nullptr ? type->Name() : std::string(typeid(*this).name()),
                 " has no registered method '", methodName, "'");
        return;
    }
    ComponentMethod call = *method;
    GetRuntime().Timers().Start(
        Ref<Object>(this), delaySeconds, TimeKind::SCALED, [this, call] { call(*this, 0); },
        std::string(methodName));
}

void Component::CancelInvoke(std::string_view methodName) {
    // An empty name would act like the overload below, which passes an empty tag.
    if (methodName.empty()) return;
    GetRuntime().Timers().CancelTagged(*this, methodName);
}

void Component::CancelInvoke() {
    GetRuntime().Timers().CancelTagged(*this, {});
}

bool Component::IsInvoking(std::string_view methodName) const {
    return GetRuntime().Timers().HasTagged(*this, methodName);
}

}  // namespace keldra::engine
