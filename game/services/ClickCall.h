#pragma once
// Wires a button to a method by name in content: a click calls the method registered as
// m_Method on the first component of m_Receiver whose type has it. The developer panels use it,
// so their buttons are laid out and bound in their templates.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace keldra::engine {
class Button;
}

namespace keldra {

class ClickCall : public engine::Component {
public:
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::GameObject> m_Receiver;
    std::string m_Method;

    void OnEnable() override;
    void OnDisable() override;
    // What a click does.
    void Call() const;

private:
    engine::ListenerId m_Listener = 0;
};

}  // namespace keldra
