/*
 * Boots the managers on its own object, opens one stage and drives it frame by frame. Start and
 * Restart only build the stage and raise a pending flag; a following Update turns that flag into
 * an attempt before it reads the controls. Events from the stage manager switch drawing on when
 * the ball is released and off when the goal completes. The controls and the replayer both work
 * the spring through SetHold.
 */
#include "game/stage/bench/StageBench.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "game/player/MissionManager.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/stage/AssetManager.h"
#include "game/stage/BallManager.h"
#include "game/stage/DrawManager.h"
#include "game/stage/InputManager.h"
#include "game/stage/SlowManager.h"
#include "game/stage/Spring.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageManagers.h"
#include "game/stage/TutorialManager.h"
#include "game/stage/WallManager.h"

namespace keldra {

// Order matters here: the managers are added first because their instances are dereferenced below
// without a check, and the skin manager has its list and background before the recorded theme is
// applied to them.
void StageBench::BootManagers() {
    engine::GameObject& host = GetGameObject();
    host.AddComponent<SkinManager>();
    host.AddComponent<UserDataManager>();
    host.AddComponent<MissionManager>();
    AssetManager* assets = AssetManager::GetInstance();
    if (assets != nullptr) {
        if (assets->GetSkinListSetup())
            SkinManager::GetInstance()->SetSkinListSetup(assets->GetSkinListSetup());
        if (assets->GetMissionSetup())
            MissionManager::GetInstance()->MissionInitialize(*assets->GetMissionSetup());
    }
    UserDataManager& record = *UserDataManager::GetInstance();
    record.UserDataInitialize();
    record.Login();
    SkinManager::GetInstance()->SetBackground(m_Background);
    SkinManager::GetInstance()->SetSkin(E_SKIN_TYPE::THEME, record.GetSelectedSkinIndex(E_SKIN_TYPE::THEME));

    AttachStageManagers(host);

    StageManager& stages = *StageManager::GetInstance();
    // Captures nothing and looks the drawing manager up on each call, so it holds no pointer that
    // could go stale.
    stages.m_OnReleasedBall.Add([] {
        if (DrawManager* draw = DrawManager::GetInstance()) draw->StartStage();
    });
    stages.m_OnGoalStage.Add(this, [this] {
        // Only the first goal of an attempt counts; StartAttempt clears the flag for the next one.
        if (m_Cleared) return;
        m_Cleared = true;
        if (DrawManager* draw = DrawManager::GetInstance()) draw->FinishStage();
        std::printf("cleared\n");
        std::fflush(stdout);
        if (s_OnCleared) s_OnCleared(m_Level);
    });
}

void StageBench::Start() {
    BootManagers();
    UserDataManager& record = *UserDataManager::GetInstance();
    m_Level = s_RequestedLevel > 0 ? s_RequestedLevel : record.GetCurrentLevel();
    // Levels count from 1 but stages are indexed from 0, so level 7 opens index 6.
    StageManager::GetInstance()->InitializeStage(m_Level - 1);
    if (DrawManager* draw = DrawManager::GetInstance()) draw->DrawInitialize();
    if (AssetManager* assets = AssetManager::GetInstance(); assets != nullptr && m_Label)
        m_Label->SetText(assets->GetStageTex(m_Level));
    // The slow-motion channels are ready after the managers' first frame.
    m_StartPending = true;
}

void StageBench::StartAttempt(bool isRestart) {
    m_Cleared = false;
    if (SlowManager* slow = SlowManager::GetInstance()) slow->ResetSlow();
    if (UserDataManager* record = UserDataManager::GetInstance()) record->PrepareStartLevel();
    if (MissionManager* missions = MissionManager::GetInstance()) missions->PrepareStartLevel(isRestart);
    StageManager::GetInstance()->StartStage();
}

// The hold is released while the old stage is still current, so its spring gets the HoldEnd and
// the new stage begins unheld. Called from Update, this runs after the pending check, so the new
// attempt starts one frame later.
void StageBench::Restart() {
    if (DrawManager* draw = DrawManager::GetInstance()) draw->FinishStage();
    if (WallManager* walls = WallManager::GetInstance()) walls->ClearWall();
    SetHold(false);
    StageManager::GetInstance()->InitializeStage(m_Level - 1);
    m_StartPending = true;
}

// Acts only on a change, so the replayer may call it every frame and the spring still gets one
// HoldStart and one HoldEnd per hold.
void StageBench::SetHold(bool held) {
    if (held == m_Held) return;
    m_Held = held;
    StageManager* stages = StageManager::GetInstance();
    StageInstance* stage = stages != nullptr ? stages->GetCurrentStage() : nullptr;
    Spring* spring = stage != nullptr ? stage->GetSpring() : nullptr;
    if (spring == nullptr) return;
    if (held) {
        spring->HoldStart();
    } else {
        spring->HoldEnd();
    }
}

void StageBench::Update() {
    if (m_StartPending) {
        m_StartPending = false;
        StartAttempt(false);
    }
    auto* inputSystem = GetRuntime().GetSystem<engine::InputSystem>();
    if (inputSystem == nullptr) return;
    const engine::Input& input = inputSystem->GetInput();
    if (input.GetKeyDown("R")) Restart();
    // Only changes of the controls move the hold, so a replay that holds by code is not undone.
    if (input.GetKeyDown("Space") || input.GetMouseButtonDown(engine::MouseButton::RIGHT)) SetHold(true);
    // With two controls for one hold, letting go of Space while the right button is still down
    // keeps the hold.
    if ((input.GetKeyUp("Space") || input.GetMouseButtonUp(engine::MouseButton::RIGHT)) &&
        !input.GetKey("Space") && !input.GetMouseButton(engine::MouseButton::RIGHT))
        SetHold(false);
}

}  // namespace keldra
