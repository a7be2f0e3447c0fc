/*
 * Listens to a button's click event while enabled and, on each click, looks the named method up in
 * the component registry. Because the lookup waits for the click, a misspelt method name shows up
 * only then, as a logged warning.
 */
#include "game/services/ClickCall.h"

#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

namespace keldra {

void ClickCall::OnEnable() {
    engine::Button* button = m_Button.Get();
    if (button == nullptr) button = GetComponent<engine::Button>();
    if (button == nullptr) return;
    // Kept so that OnDisable removes the listener from this same button, even when it was found on
    // the own object.
    m_Button = button;
    engine::Ref<ClickCall> self(this);
    m_Listener = button->m_OnClick.Add([self] {
        if (const ClickCall* call = self.Get()) call->Call();
    });
}

void ClickCall::OnDisable() {
    if (engine::Button* button = m_Button.Get()) button->m_OnClick.Remove(m_Listener);
    m_Listener = 0;
}

void ClickCall::Call() const {
    engine::GameObject* receiver = m_Receiver.Get();
    if (receiver == nullptr) return;
    const auto& registry = engine::ComponentRegistry::Global();
    for (engine::Component* component : receiver->GetComponents<engine::Component>()) {
        // Starts at the component's actual type and climbs to its bases, so a method registered on
        // a derived type wins over one of the same name on a base. A null lookup skips the
        // component.
        for (const engine::ComponentType* type = registry.FindByTypeId(std::type_index(typeid(*component)));
             type != nullptr; type = type->Base()) {
            if (const engine::ComponentMethod* method = type->FindMethod(m_Method)) {
                (*method)(*component, 0);
                return;
            }
        }
    }
    engine::LogWarning("ClickCall: ", receiver->Name(), " has no method '", m_Method, "'");
}

}  // namespace keldra
