#pragma once
// The thin overlay over everything while an advert loads or plays, and the message shown when
// no advert could be shown. Whoever asks for an advert drives it:
//   progress->StartProgress();                 // before asking
//   progress->FinishProgress();                // when the advert has paid or finished
//   progress->DispMessage();                   // when no advert could be shown
// It comes on once at start-up and stays on; between adverts both parts are hidden.
//
// Content: m_LoadingDisp covers the screen (and so takes every touch while an advert is
// pending); m_Message plays its own show animation whenever it is shown (a LegacyAnimation that
// plays when enabled), and may hide itself at the animation's end.
#include "engine/core/Object.h"
#include "game/screens/UiObject.h"

namespace keldra {

class UiAdProgress : public UiObject {
public:
    engine::Ref<engine::GameObject> m_LoadingDisp;
    engine::Ref<engine::GameObject> m_Message;

    void UiActivate() override;
    void UiDeactivate() override;

    void StartProgress();
    void FinishProgress();
    // Hides the loading cover and shows the message afresh, which replays its animation.
    void DispMessage();

    bool IsLoadingShown() const;
    bool IsMessageShown() const;
};

}  // namespace keldra
