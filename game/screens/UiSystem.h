#pragma once
// The registry of the game's screens and the one place that switches them on and off.
//
//   auto& ui = *UiSystem::GetInstance();
//   ui.ExecuteTransition(UiSystem::Types<UiResult>(), UiSystem::Types<UiInGame>());
//   if (auto* field = ui.GetUiObject<UiGetCoinEffectField>()) field->StartEffect(...);
//
// A transition deactivates every screen of its deactivation list before it activates any of
// its activation list, so a screen going away never runs its UiDeactivate() after the next
// screen's UiActivate(). Types that are not registered are skipped without a word, as the game
// goes on without a missing screen.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/screens/UiObject.h"

namespace keldra {

using UiTypeList = std::vector<std::type_index>;

class UiSystem : public Singleton<UiSystem> {
public:
    template <class... Screens>
    static UiTypeList Types() {
        return UiTypeList{std::type_index(typeid(Screens))...};
    }

    // Starts an empty registry. Runs before UiManager creates the screens.
    void UiInitialize();

    // Registers a screen under a type. A type registered twice is a mistake in the setup list:
    // it is refused with an error naming the type, and the first screen stays.
    bool AddUiObject(std::type_index type, UiObject& uiObject);

    // The screen registered under T, or null when there is none (or it has been destroyed). A
    // screen of another class under T is a broken setup: an error line, and null.
    template <class T>
    T* GetUiObject() const {
        UiObject* found = Find(std::type_index(typeid(T)));
        if (found == nullptr) return nullptr;
        T* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) ReportWrongClass(std::type_index(typeid(T)), *found);
        return typed;
    }
    UiObject* Find(std::type_index type) const;

    // Deactivations first, each list in its own order.
    void ExecuteTransition(const UiTypeList& activationList, const UiTypeList& deactivationList);

    // Once per frame, from the game's entry object: every active screen, in registry order.
    void UiUpdate();

    // The registered types in registration order (the order of the setup list).
    UiTypeList RegisteredTypes() const;

    // A readable name for a screen type: its registered component name.
    static std::string TypeName(std::type_index type);

private:
    struct Entry {
        std::type_index type;
        engine::Ref<UiObject> uiObject;
    };

    void Activate(UiObject& uiObject);
    void Deactivate(UiObject& uiObject);
    template <class Action>
    void ActionByTarget(const UiTypeList& targetList, Action action);
    void ReportWrongClass(std::type_index type, const UiObject& found) const;

    std::vector<Entry> m_UiObjectDictionary;  // insertion order; entries are never removed
};

}  // namespace keldra
