#pragma once
// The screen that is up when the game has started, before the first attempt. Its start button
// starts the level; with the hold game (always, in this game) the screen hides itself at once and
// presses its own start button one second after it came up, so the first attempt starts by itself.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/screens/UiObject.h"

namespace keldra::engine {
class Button;
}

namespace keldra {

class UiHome : public UiObject {
public:
    static constexpr float AUTO_START_DELAY = 1.0f;

    engine::Ref<engine::Button> m_StartButton;
    // Raised with false (not a restart) when the start button is pressed.
    engine::Event<bool> m_OnStart;

    void UiInitialize() override;
    void UiActivate() override;
    void UiDeactivate() override;
    // The start button's handler, and the call scheduled by UiActivate. With nobody listening it
    // does nothing, not even the press sound.
    void OnSelectStartButton();
};

}  // namespace keldra
