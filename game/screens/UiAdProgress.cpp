/*
 * Switches the advert overlay's two parts, the loading cover and the message, while the overlay
 * object itself stays active between adverts. Missing parts are skipped and count as not shown.
 */
#include "game/screens/UiAdProgress.h"

#include "engine/core/GameObject.h"

namespace keldra {

namespace {
void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* object = part.Get()) object->SetActive(shown);
}
bool Shown(const engine::Ref<engine::GameObject>& part) {
    engine::GameObject* object = part.Get();
    // Reads the part's own switch, whatever the state of its parents.
    return object != nullptr && object->ActiveSelf();
}
}  // namespace

void UiAdProgress::UiActivate() {
    Show(m_LoadingDisp, false);
    Show(m_Message, false);
    GetGameObject().SetActive(true);
}

void UiAdProgress::UiDeactivate() {
    GetGameObject().SetActive(false);
}

void UiAdProgress::StartProgress() {
    Show(m_LoadingDisp, true);
}

void UiAdProgress::FinishProgress() {
    Show(m_LoadingDisp, false);
}

void UiAdProgress::DispMessage() {
    Show(m_LoadingDisp, false);
    // Showing a part that is already on would not enable it again, so it goes off first.
    Show(m_Message, false);
    Show(m_Message, true);
}

bool UiAdProgress::IsLoadingShown() const {
    return Shown(m_LoadingDisp);
}

bool UiAdProgress::IsMessageShown() const {
    return Shown(m_Message);
}

}  // namespace keldra
