#include "game/services/ServiceScreens.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/PhoneServices.h"
#include "engine/platform/SimulatedAdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace keldra {

using namespace keldra::engine;

namespace {
// Callers run this every frame, so the label is written only when the text differs. An unset label
// is skipped.
void SetText(const Ref<Text>& text, std::string value) {
    if (Text* target = text.Get(); target != nullptr && target->GetText() != value)
        target->SetText(std::move(value));
}

std::string CountdownText(const SimulatedAdvertShowing& showing) {
    // Rounding up keeps a started second on display: 4.2 seconds left reads 5, and 0.3 reads 1.
    if (!showing.IsWatched()) return std::to_string(static_cast<int>(std::ceil(showing.SecondsLeft())));
    return showing.format == SimulatedAdFormat::REWARDED ? "Reward earned" : "Advert over";
}

std::string NoteText(const SimulatedAdvertShowing& showing) {
    // An interstitial carries no reward, so its note depends only on whether it can be closed. A
    // rewarded advert's note depends on whether it was watched to the end.
    if (showing.format == SimulatedAdFormat::INTERSTITIAL)
        return showing.CanClose() ? "You may close this advert" : "The close button appears shortly";
    if (showing.IsWatched()) return "Close to collect your reward";
    return "Watch to the end for the reward; closing now gives nothing";
}
}  // namespace

void SimulatedAdvertCard::OnEnable() {
    if (Button* close = m_Close.Get()) {
        m_CloseListener = close->m_OnClick.Add([] {
            if (SimulatedAdMediation* adverts = PhoneServices::Get().DesktopAdverts())
                adverts->CloseShowing();
        });
    }
    // Fills the card at once, so it doesn't wait for the next frame with the texts of its
    // template.
    Update();
}

void SimulatedAdvertCard::OnDisable() {
    if (Button* close = m_Close.Get()) close->m_OnClick.Remove(m_CloseListener);
    m_CloseListener = 0;
}

void SimulatedAdvertCard::Update() {
    SimulatedAdMediation* adverts = PhoneServices::Get().DesktopAdverts();
    const SimulatedAdvertShowing* showing = adverts != nullptr ? adverts->Showing() : nullptr;
    // With no advert showing, the labels and the button keep their last state.
    if (showing == nullptr) return;
    SetText(m_Title, showing->format == SimulatedAdFormat::REWARDED ? "Rewarded advert" : "Advert");
    SetText(m_Countdown, CountdownText(*showing));
    SetText(m_Note, NoteText(*showing));
    if (Button* close = m_Close.Get()) {
        // The button's whole object is switched, and only on a change, so SetActive isn't called
        // every frame. The listener stays registered while the button is hidden.
        if (close->GetGameObject().ActiveSelf() != showing->CanClose())
            close->GetGameObject().SetActive(showing->CanClose());
    }
}

void SimulatedReviewCard::OnEnable() {
    if (Button* rate = m_Rate.Get()) {
        m_RateListener = rate->m_OnClick.Add([] {
            // The single rate button stands for one fixed rating of 5; the card offers no other
            // choice.
            if (CardStoreReview* review = PhoneServices::Get().DesktopReview()) review->Rate(5);
        });
    }
    if (Button* dismiss = m_Dismiss.Get()) {
        m_DismissListener = dismiss->m_OnClick.Add([] {
            if (CardStoreReview* review = PhoneServices::Get().DesktopReview()) review->Dismiss();
        });
    }
}

void SimulatedReviewCard::OnDisable() {
    // The ids come from OnEnable, which overwrites them the next time the card is enabled.
    if (Button* rate = m_Rate.Get()) rate->m_OnClick.Remove(m_RateListener);
    if (Button* dismiss = m_Dismiss.Get()) dismiss->m_OnClick.Remove(m_DismissListener);
}

void RegisterPhoneServiceComponents() {
    auto& registry = ComponentRegistry::Global();
    registry.Register<SimulatedAdvertCard>("SimulatedAdvertCard")
        .Field("m_Title", &SimulatedAdvertCard::m_Title)
        .Field("m_Countdown", &SimulatedAdvertCard::m_Countdown)
        .Field("m_Note", &SimulatedAdvertCard::m_Note)
        .Field("m_Close", &SimulatedAdvertCard::m_Close);
    registry.Register<SimulatedReviewCard>("SimulatedReviewCard")
        .Field("m_Rate", &SimulatedReviewCard::m_Rate)
        .Field("m_Dismiss", &SimulatedReviewCard::m_Dismiss);
}

}  // namespace keldra
