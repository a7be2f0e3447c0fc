#pragma once
// Plays a sound each time its object's button is clicked, for buttons whose handler plays
// none itself (a handler that calls UiUtility already sounds; it needs no UiButtonSound).
//   {"type": "UiButtonSound", "fields": {"m_Sound": "se_tap_revert_button"}}
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/AudioSystem.h"

namespace keldra {

class UiButtonSound : public engine::Component {
public:
    std::string m_Sound = AudioNameDefinition::SE_TAP_BUTTON;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId m_Listener = 0;
};

}  // namespace keldra
