#pragma once
// The screen bench (content/scenes/ScreenBench.json, `keldra --scene ScreenBench`): a scene for
// looking at screens without the game around them. It stands in for the game's entry object:
// starts the UI system and the manager's screens, switches on the screens it lists and drives
// the per-frame update.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace keldra {

class ScreenBench : public engine::Component {
public:
    // Class names of the screens to switch on at the start, in order.
    std::vector<std::string> m_ActivateScreens;

    void Start() override;
    void Update() override;
};

}  // namespace keldra
