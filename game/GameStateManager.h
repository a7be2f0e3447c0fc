#pragma once
// The loop of levels: home screen, play, result, next level. It attaches the stage managers,
// wires the events of the stage and of the screens to its handlers and decides which screens are
// up; the stage, drawing, record, missions, adverts and analytics do the work, called here in
// fixed orders.
//
// Screens it drives (each looked up in UiSystem; a screen that is not there is skipped):
//   UiHome     m_OnStart(bool)                 -> StartGame(false)
//   UiHeader   SetCurrentStageNumber(level), RequestStageChange(level)
//   UiInGame   m_OnSelectRestart -> Restart(), m_OnSelectSkip (after a rewarded advert) -> SkipLevel()
//   UiResult   SetUserCoin(coins), m_OnFinishResult -> OnFinishResult()
//   UiAdProgress StartProgress() / FinishProgress() around the interstitial
//   UiGetCoinEffectField  shown at initialisation with the home screen, header and advert overlay
#include <cstdint>

#include "engine/core/Scheduler.h"
#include "game/core/Singleton.h"

namespace keldra {

class UiHeader;
class UiResult;

class GameStateManager : public Singleton<GameStateManager> {
public:
    enum class E_GAME_STATE : int32_t { HOME = 0, IN_GAME = 1, RESULT = 2 };

    // Milliseconds from a restart press to the fresh attempt.
    static constexpr float RESTART_DELAY = 0.5f;

    // Once, from the entry object, after every screen has been created.
    void GameStateInitialize();
    // Destroys the stage managers. Nothing in the game's flow calls it.
    void GameStateFinalize();

    E_GAME_STATE GetState() const { return m_State; }
    // The 0-based stage index of the player's current level.
    static int CalcCurrentStageIndex();

private:
    void SubscribeEvents();
    void StartGame(bool isRestart);
    void OnReleasedBall();
    void ClearGameStage();
    void Restart();
    void SkipLevel();
    void RequestStageChange();
    void OnFinishResult();
    void OnChangeStage();
    // The interstitial (when the record allows one) behind the advert overlay, then the attempt.
    void StartGameAfterInterstitial(bool isRestart);

    E_GAME_STATE m_State = E_GAME_STATE::HOME;
    engine::Ref<UiHeader> m_UiHeader;
    engine::Ref<UiResult> m_UiResult;
    engine::TimerHandle m_RestartTimer;
};

}  // namespace keldra
