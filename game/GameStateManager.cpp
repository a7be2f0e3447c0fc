/*
 * Moves the game between home, play and result in answer to events from the stage and the screens.
 * Each road into play ends in StartGame, either directly from the home screen or through
 * StartGameAfterInterstitial. A cleared or skipped level raises the level in the player record,
 * asks for the next stage, and resumes when the stage manager reports the change. Nearly every
 * manager and screen is looked up at the moment of use and passed over when absent.
 */
#include "game/GameStateManager.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/AudioSystem.h"
#include "game/core/Vibration.h"
#include "game/player/MissionManager.h"
#include "game/player/UserDataManager.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiGetCoinEffectField.h"
#include "game/screens/UiHeader.h"
#include "game/screens/UiHome.h"
#include "game/screens/UiInGame.h"
#include "game/screens/UiResult.h"
#include "game/screens/UiSystem.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/stage/BallManager.h"
#include "game/stage/DrawManager.h"
#include "game/stage/InputManager.h"
#include "game/stage/SlowManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageManagers.h"
#include "game/stage/TutorialManager.h"
#include "game/stage/WallManager.h"

namespace keldra {

namespace {
// Levels count from 1. Without a player record the answer is 1, which gives the first stage, index
// 0.
int CurrentLevel() {
    UserDataManager* record = UserDataManager::GetInstance();
    return record != nullptr ? record->GetCurrentLevel() : 1;
}

// Null when there is no UiSystem, and callers also allow for a screen that is not found.
template <class Screen>
Screen* FindScreen() {
    UiSystem* ui = UiSystem::GetInstance();
    return ui != nullptr ? ui->GetUiObject<Screen>() : nullptr;
}

// The first list is shown and the second hidden. Without a UiSystem nothing is displayed, but the
// callers' state changes still go ahead.
void Transition(const UiTypeList& activationList, const UiTypeList& deactivationList) {
    if (UiSystem* ui = UiSystem::GetInstance()) ui->ExecuteTransition(activationList, deactivationList);
}

// "D3": at least three digits, leading zeros.
std::string LevelDigits(int level) {
    // Level 7 gives "007" and level 1234 stays "1234". Sixteen characters hold any 32-bit int with
    // its sign and terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%03d", level);
    return text;
}
}  // namespace

// Reads the record afresh on each call, so the result moves on as soon as the level is raised:
// level 5 gives index 4, level 6 gives index 5.
int GameStateManager::CalcCurrentStageIndex() {
    return CurrentLevel() - 1;
}

void GameStateManager::GameStateInitialize() {
    m_State = E_GAME_STATE::HOME;
    // Comes before SubscribeEvents, which silently skips a stage manager it cannot find and would
    // leave the game deaf to releases, goals and stage changes.
    AttachStageManagers(GetGameObject());
    SubscribeEvents();
    m_UiHeader = FindScreen<UiHeader>();
    if (UiHeader* header = m_UiHeader.Get()) header->SetCurrentStageNumber(CurrentLevel());
    m_UiResult = FindScreen<UiResult>();
    if (UiResult* result = m_UiResult.Get()) result->m_OnFinishResult.Add(this, [this] { OnFinishResult(); });
    // The current stage is set up while the home screen is showing; StartStage waits for
    // StartGame.
    if (StageManager* stages = StageManager::GetInstance()) stages->InitializeStage(CalcCurrentStageIndex());
    if (DrawManager* draw = DrawManager::GetInstance()) draw->DrawInitialize();
    Transition(UiSystem::Types<UiHome, UiHeader, UiGetCoinEffectField, UiAdProgress>(), {});
}

void GameStateManager::SubscribeEvents() {
    if (StageManager* stages = StageManager::GetInstance()) {
        stages->m_OnReleasedBall.Add(this, [this] { OnReleasedBall(); });
        stages->m_OnGoalStage.Add(this, [this] { ClearGameStage(); });
        // This event closes the loop opened by RequestStageChange, which only asks for the stage;
        // play does not resume until it arrives.
        stages->m_OnChangeStage.Add(this, [this] { OnChangeStage(); });
    }
    if (UiHome* home = FindScreen<UiHome>())
        home->m_OnStart.Add(this, [this](bool isRestart) { StartGame(isRestart); });
    if (UiInGame* inGame = FindScreen<UiInGame>()) {
        inGame->m_OnSelectRestart.Add(this, [this] { Restart(); });
        inGame->m_OnSelectSkip.Add(this, [this] { SkipLevel(); });
    }
}

// Setting IN_GAME is what lets ClearGameStage accept a goal again. The record and missions are
// prepared before the stage starts. The transition also serves restarts, where Restart has hidden
// the in-game screen and it must be shown again.
void GameStateManager::StartGame(bool isRestart) {
    m_State = E_GAME_STATE::IN_GAME;
    if (SlowManager* slow = SlowManager::GetInstance()) slow->ResetSlow();
    if (UserDataManager* record = UserDataManager::GetInstance()) record->PrepareStartLevel();
    if (MissionManager* missions = MissionManager::GetInstance()) missions->PrepareStartLevel(isRestart);
    if (StageManager* stages = StageManager::GetInstance()) stages->StartStage();
    Transition(UiSystem::Types<UiInGame>(), UiSystem::Types<UiHome>());
}

// The level start is logged when the ball is released, not in StartGame, so an attempt abandoned
// before that sends no start event.
void GameStateManager::OnReleasedBall() {
    if (DrawManager* draw = DrawManager::GetInstance()) draw->StartStage();
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance()) analytics->StartLevel(CurrentLevel());
}

void GameStateManager::ClearGameStage() {
    // A second goal report of the same level is ignored.
    if (m_State != E_GAME_STATE::IN_GAME) return;
    // Changed before any other work, so a repeated report stops at the check above and cannot
    // raise the level twice.
    m_State = E_GAME_STATE::RESULT;
    VibrationUtility::PlayVib(VIB_TYPE::ImpactMedium);
    if (AudioSystem* audio = AudioSystem::GetInstance()) audio->Play("se_gacha");
    if (DrawManager* draw = DrawManager::GetInstance()) draw->FinishStage();
    UserDataManager* record = UserDataManager::GetInstance();
    if (record != nullptr) record->PrepareResult();
    // The coins are set before the screen is shown, and they are read before OnFinishResult calls
    // ApplyResult.
    if (UiResult* result = m_UiResult.Get(); result != nullptr && record != nullptr)
        result->SetUserCoin(record->GetUserCoin());
    Transition(UiSystem::Types<UiResult>(), UiSystem::Types<UiInGame>());
    // Reported before the level goes up, so the event names the level that was played.
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance())
        analytics->FinishLevel(CurrentLevel(), E_ANALYTICS_LOG_TYPE::COMPLETE);
    // If level 5 was cleared, the event above carries 5 and the record then moves to 6, so the
    // stage requested once the result screen closes has index 5.
    if (record != nullptr) record->AddLevel();
}

// The level has not changed, so the same stage is initialised directly instead of through
// RequestStageChange. The delayed start is therefore set here by a timer and not by the change
// event.
void GameStateManager::Restart() {
    Transition({}, UiSystem::Types<UiInGame>());
    if (DrawManager* draw = DrawManager::GetInstance()) draw->FinishStage();
    if (WallManager* walls = WallManager::GetInstance()) walls->ClearWall();
    if (StageManager* stages = StageManager::GetInstance()) stages->InitializeStage(CalcCurrentStageIndex());
    // A second press before the fresh attempt starts waits for its own delay, not for two.
    m_RestartTimer.Cancel();
    m_RestartTimer =
        GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), RESTART_DELAY,
                                    engine::TimeKind::SCALED, [this] { StartGameAfterInterstitial(true); });
}

// Logs the skipped level before raising it, so skipping level 7 reports "007". Unlike a clear,
// this shows no result screen and calls neither PrepareResult nor ApplyResult.
void GameStateManager::SkipLevel() {
    if (DrawManager* draw = DrawManager::GetInstance()) draw->FinishStage();
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance())
        analytics->LogEvent("LevelSkip", LevelDigits(CurrentLevel()), E_ANALYTICS_LOG_TYPE::FAIL);
    if (WallManager* walls = WallManager::GetInstance()) walls->ClearWall();
    if (UserDataManager* record = UserDataManager::GetInstance()) record->AddLevel();
    RequestStageChange();
}

// Call it after the level has been raised. The two receivers count differently: for level 6 the
// stage manager gets index 5 and the header gets 6.
void GameStateManager::RequestStageChange() {
    if (StageManager* stages = StageManager::GetInstance())
        stages->RequestStageChange(CalcCurrentStageIndex());
    if (UiHeader* header = m_UiHeader.Get()) header->RequestStageChange(CurrentLevel());
}

// The level was already raised in ClearGameStage; raising it here as well would pass over a stage.
void GameStateManager::OnFinishResult() {
    if (UserDataManager* record = UserDataManager::GetInstance()) record->ApplyResult();
    if (WallManager* walls = WallManager::GetInstance()) walls->ClearWall();
    RequestStageChange();
}

void GameStateManager::OnChangeStage() {
    StartGameAfterInterstitial(false);
}

// Starts at once when the record or advert manager is absent or the record does not allow an
// interstitial. Otherwise StartGame waits for the advert's callback.
void GameStateManager::StartGameAfterInterstitial(bool isRestart) {
    UserDataManager* record = UserDataManager::GetInstance();
    AdManager* adverts = AdManager::GetInstance();
    if (record == nullptr || adverts == nullptr || !record->IsInterstitialAdEnable()) {
        StartGame(isRestart);
        return;
    }
    if (UiAdProgress* progress = FindScreen<UiAdProgress>()) progress->StartProgress();
    // The callback may come after this object has gone, so it holds a Ref and checks it rather
    // than capturing this. The progress screen is looked up again for the same reason.
    adverts->StartAdInterstitial([self = engine::Ref<GameStateManager>(this), isRestart] {
        if (UiAdProgress* progress = FindScreen<UiAdProgress>()) progress->FinishProgress();
        if (GameStateManager* manager = self.Get()) manager->StartGame(isRestart);
    });
}

// Covers the stage-side managers only; the screens, adverts, analytics and player record are
// destroyed in GameManager::OnApplicationQuit.
void GameStateManager::GameStateFinalize() {
    StageManager::DestroyInstance();
    BallManager::DestroyInstance();
    InputManager::DestroyInstance();
    WallManager::DestroyInstance();
    TutorialManager::DestroyInstance();
    DrawManager::DestroyInstance();
    SlowManager::DestroyInstance();
}

}  // namespace keldra
