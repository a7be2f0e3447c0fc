/*
 * Holds the screens in a list keyed by type and steers their life cycle. ExecuteTransition() looks
 * up each requested type and hands the screen to Deactivate() or Activate(), while UiUpdate()
 * walks the same list. The initialised and active flags kept in each UiObject decide whether a
 * hook runs, so asking twice for the same state has no further effect.
 */
#include "game/screens/UiSystem.h"

#include "engine/core/Registry.h"

namespace keldra {

void UiSystem::UiInitialize() {
    m_UiObjectDictionary.clear();
}

bool UiSystem::AddUiObject(std::type_index type, UiObject& uiObject) {
    for (const Entry& entry : m_UiObjectDictionary) {
        if (entry.type != type) continue;
        engine::LogError("UiSystem:AddUiObject: ", TypeName(type),
                         " is registered already; a screen class may appear once in the setup list");
        return false;
    }
    m_UiObjectDictionary.push_back({type, uiObject});
    return true;
}

UiObject* UiSystem::Find(std::type_index type) const {
    for (const Entry& entry : m_UiObjectDictionary) {
        if (entry.type == type) return entry.uiObject.Get();
    }
    return nullptr;
}

void UiSystem::ExecuteTransition(const UiTypeList& activationList, const UiTypeList& deactivationList) {
    // An active screen named in both lists is switched off and on again, so both of its hooks run.
    ActionByTarget(deactivationList, [this](UiObject& uiObject) { Deactivate(uiObject); });
    ActionByTarget(activationList, [this](UiObject& uiObject) { Activate(uiObject); });
}

void UiSystem::UiUpdate() {
    // By index: a screen's update may start a transition, never a registration, so the list
    // keeps its length; a screen switched off earlier in this frame is not updated.
    for (size_t i = 0; i < m_UiObjectDictionary.size(); ++i) {
        // Looked up afresh at each step, as an earlier screen's update may have destroyed this one
        // or switched it off.
        UiObject* uiObject = m_UiObjectDictionary[i].uiObject.Get();
        if (uiObject != nullptr && uiObject->IsActive()) uiObject->UiUpdate();
    }
}

UiTypeList UiSystem::RegisteredTypes() const {
    UiTypeList types;
    for (const Entry& entry : m_UiObjectDictionary) types.push_back(entry.type);
    return types;
}

std::string UiSystem::TypeName(std::type_index type) {
    const engine::ComponentType* registered = engine::ComponentRegistry::Global().FindByTypeId(type);
    return registered != nullptr ? registered->Name() : std::string(type.name());
}

void UiSystem::Activate(UiObject& uiObject) {
    if (!uiObject.IsInitialized()) {
        // Set-up waits for the first activation and runs before UiActivate(), which can therefore
        // rely on it.
        uiObject.UiInitialize();
        uiObject.SetIsInitialized(true);
    }
    if (!uiObject.IsActive()) {
        uiObject.UiActivate();
        // The flag follows the hook, so IsActive() still answers false inside UiActivate().
        uiObject.SetIsActive(true);
    }
}

void UiSystem::Deactivate(UiObject& uiObject) {
    // A screen that never came on is not initialised by going off.
    if (!uiObject.IsInitialized() || !uiObject.IsActive()) return;
    uiObject.UiDeactivate();
    uiObject.SetIsActive(false);
}

template <class Action>
void UiSystem::ActionByTarget(const UiTypeList& targetList, Action action) {
    for (std::type_index type : targetList) {
        if (UiObject* uiObject = Find(type)) action(*uiObject);
    }
}

// typeid on the reference yields the object's real class, so the message names both the key and
// what was found under it.
void UiSystem::ReportWrongClass(std::type_index type, const UiObject& found) const {
    engine::LogError("UiSystem:GetUiObject: the screen registered as ", TypeName(type), " is a ",
                     TypeName(std::type_index(typeid(found))),
                     "; the setup list names a template of another screen");
}

}  // namespace keldra
