#include "game/screens/UiInGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiSystem.h"
#include "game/screens/UiUtility.h"
#include "game/services/AdManager.h"
#include "game/stage/SlowManager.h"
#include "game/stage/Spring.h"
#include "game/stage/StageManager.h"

namespace keldra {

namespace {
Spring* CurrentSpring() {
    StageManager* stages = StageManager::GetInstance();
    StageInstance* stage = stages != nullptr ? stages->GetCurrentStage() : nullptr;
    return stage != nullptr ? stage->GetSpring() : nullptr;
}

UiAdProgress* AdProgress() {
    UiSystem* ui = UiSystem::GetInstance();
    return ui != nullptr ? ui->GetUiObject<UiAdProgress>() : nullptr;
}

void SetAdvertSlow(float rate) {
    if (SlowManager* slow = SlowManager::GetInstance()) slow->SetSlow(SlowManager::E_SLOW_CHANNEL::AD, rate);
}
}  // namespace

void UiInGame::UiInitialize() {
    UiObject::UiInitialize();
    // After a paid skip the screen starts over as if it had just come up.
    m_OnPostSelectSkip.Add(this, [this] { OnActivated(); });
}

void UiInGame::UiActivate() {
    OnActivated();
}

void UiInGame::OnActivated() {
    m_IsSelectAd = false;
    GetGameObject().SetActive(true);
}

void UiInGame::OnSelectRestartButton() {
    if (m_OnSelectRestart.IsEmpty()) return;
    m_OnSelectRestart.Raise();
    UiUtility::OnPressRevertButton();
}

void UiInGame::OnSelectSkipButton() {
    if (m_IsSelectAd || m_OnSelectSkip.IsEmpty()) return;
    AdManager* adverts = AdManager::GetInstance();
    if (adverts == nullptr) return;
    UiUtility::OnPressButton();
    m_IsSelectAd = true;
    SetAdvertSlow(0);
    if (UiAdProgress* progress = AdProgress()) progress->StartProgress();
    engine::Ref<UiInGame> self(this);
    adverts->StartAdReward(
        [self] {
            UiInGame* screen = self.Get();
            if (screen == nullptr) return;
            if (UiAdProgress* progress = AdProgress()) progress->FinishProgress();
            SetAdvertSlow(1);
            screen->m_IsSelectAd = false;
            screen->m_OnSelectSkip.Raise();
            screen->m_OnPostSelectSkip.Raise();
        },
        [self] {
            if (UiAdProgress* progress = AdProgress()) progress->DispMessage();
            SetAdvertSlow(1);
            if (UiInGame* screen = self.Get()) screen->m_IsSelectAd = false;
        });
}

void UiInGame::OnSelectToHome() {
    GetRuntime().RequestSceneLoad("Main");
}

void UiInGame::PointerDown() {
    engine::LogInfo("pointer down");
    if (Spring* spring = CurrentSpring()) spring->HoldStart();
}

void UiInGame::PointerUp() {
    if (Spring* spring = CurrentSpring()) spring->HoldEnd();
}

}  // namespace keldra
