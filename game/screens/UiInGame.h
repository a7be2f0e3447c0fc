#pragma once
// The screen of an attempt: restart, skip (after a rewarded advert), home, and the hold area
// that holds the spring while it is pressed. The state machine listens to restart and skip.
#include "engine/core/Event.h"
#include "game/screens/UiObject.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {

class UiInGame : public UiObject, public UiInGameCallbacks {
public:
    engine::Event<> m_OnSelectRestart;
    engine::Event<> m_OnSelectSkip;

    void UiInitialize() override;
    void UiActivate() override;

    void OnSelectRestartButton();
    // Asks for a rewarded advert with the game paused on the advert channel; the level is
    // skipped only when the reward is granted. A press while one is pending is ignored.
    void OnSelectSkipButton();
    // Starts the whole game again from the main scene.
    void OnSelectToHome();
    // The hold area: pressing holds the current stage's spring, releasing lets it go.
    void PointerDown();
    void PointerUp();

    bool IsSelectAd() const { return m_IsSelectAd; }

private:
    void OnActivated();

    bool m_IsSelectAd = false;
    engine::Event<> m_OnPostSelectSkip;
};

}  // namespace keldra
