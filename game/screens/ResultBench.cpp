/*
 * Seeds the stored settings, attaches the managers, then runs rounds: ShowResult prepares a
 * level's reward and opens the screen, the screen's finish event books the result, and a timer
 * starts the next round. With m_AutoPress, another timer presses the buttons in between.
 */
#include "game/screens/ResultBench.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/player/MissionManager.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/screens/UiGetCoinEffectField.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiResult.h"
#include "game/screens/UiSystem.h"

namespace keldra {

void ResultBench::Start() {
    engine::SettingsStore& store = engine::SettingsOf(GetRuntime());
    // Written before UserDataInitialize, so that the record starts from the bench's values.
    store.SetInt(UserDataManager::CURRENT_STAGE_KEY, m_Level);
    store.SetInt(UserDataManager::USER_COIN_KEY, m_Coins);
    store.SetInt(UserDataManager::RESULT_PRESENT_PROGRESS_KEY, m_PresentProgress);
    engine::GameObject& host = GetGameObject();
    if (m_SkinListSetup) host.AddComponent<SkinManager>().SetSkinListSetup(m_SkinListSetup);
    host.AddComponent<UserDataManager>();
    MissionManager& missions = host.AddComponent<MissionManager>();
    if (m_MissionSetup) missions.MissionInitialize(*m_MissionSetup);
    UserDataManager::GetInstance()->UserDataInitialize();
    UserDataManager::GetInstance()->Login();
    host.AddComponent<UiSystem>().UiInitialize();
    if (UiManager* manager = UiManager::GetInstance()) manager->UiInitialize();
    UiSystem* ui = UiSystem::GetInstance();
    ui->ExecuteTransition(UiSystem::Types<UiGetCoinEffectField>(), {});
    // Listened to once here, not in ShowResult: a listener added each round would book the same
    // result several times.
    if (UiResult* result = ui->GetUiObject<UiResult>())
        result->m_OnFinishResult.Add(engine::Ref<engine::Object>(this), [this] { OnFinishResult(); });
    ShowResult();
}

void ResultBench::Update() {
    if (UiSystem* ui = UiSystem::GetInstance()) ui->UiUpdate();
}

void ResultBench::ShowResult() {
    UserDataManager* record = UserDataManager::GetInstance();
    MissionManager* missions = MissionManager::GetInstance();
    UiSystem* ui = UiSystem::GetInstance();
    // Without one of the three the round is dropped and no timer is started, so the rounds end.
    if (record == nullptr || missions == nullptr || ui == nullptr) return;
    record->PrepareStartLevel();
    missions->PrepareStartLevel(false);
    missions->PressGoal();
    record->PrepareResult();
    if (UiResult* result = ui->GetUiObject<UiResult>()) result->SetUserCoin(record->GetUserCoin());
    ui->ExecuteTransition(UiSystem::Types<UiResult>(), {});
    // The level advances only after PrepareResult, which pays for the current level. Without
    // picked-up coins level 6 gives 119 (100 for the boss, 19 base); advancing first would give
    // level 7's 24.
    record->AddLevel();
    if (m_AutoPress) {
        // After the clear clip, the gauges and the separation have played.
        m_Timer = GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), 3.0,
                                              engine::TimeKind::SCALED, [this] { PressBottomButton(); });
    }
}

void ResultBench::PressBottomButton() {
    UiSystem* ui = UiSystem::GetInstance();
    UiResult* result = ui != nullptr ? ui->GetUiObject<UiResult>() : nullptr;
    UserDataManager* record = UserDataManager::GetInstance();
    if (result == nullptr || record == nullptr) return;
    if (!result->IsFinishFull()) result->OnSelectLoseSkinButton();
    // ShowResult has already advanced the record, so the level on screen is one lower.
    if (UiResult::IsMultiplyLevel(record->GetCurrentLevel() - 1)) {
        result->OnSelectNoThanksButton();
    } else {
        result->OnSelectContinueButton();
    }
}

void ResultBench::OnFinishResult() {
    // Booked before the pause, so that the next round starts from the new balance and gauge: a
    // gauge at 80 that gains 20 reaches 100 and is stored as 0.
    if (UserDataManager* record = UserDataManager::GetInstance()) record->ApplyResult();
    m_Timer = GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), m_PauseSeconds,
                                          engine::TimeKind::SCALED, [this] { ShowResult(); });
}

}  // namespace keldra
