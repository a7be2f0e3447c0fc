/*
 * Brings the game up when the main scene starts, ticks the screens each frame and takes the
 * managers down on quit. Start attaches the managers, opens the player record and services,
 * applies the chosen theme, and only then builds the screens and the state machine. Managers
 * attached here are used without a null check, while those the scene supplies are tested first.
 */
#include "game/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/GameStateManager.h"
#include "game/core/AudioSystem.h"
#include "game/core/Vibration.h"
#include "game/player/MissionManager.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiSystem.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/stage/AssetManager.h"

namespace keldra {

void GameManager::Start() {
    GetMutableTime().SetTargetFrameRate(TARGET_FRAME_RATE);
    AttachManagers();
    StartServices();
    SkinManager& skins = *SkinManager::GetInstance();
    skins.SetBackground(m_Background);
    // The selected theme comes from the player record, so this has to follow StartServices, which
    // initialises that record.
    skins.SetSkin(E_SKIN_TYPE::THEME,
                  UserDataManager::GetInstance()->GetSelectedSkinIndex(E_SKIN_TYPE::THEME));
    // The registry must exist before the screens register into it, and the state machine looks
    // the screens up.
    UiSystem::GetInstance()->UiInitialize();
    if (UiManager* screens = UiManager::GetInstance()) screens->UiInitialize();
    GameStateManager::GetInstance()->GameStateInitialize();
    GetRuntime().m_OnQuit.Add(this, [this] { OnApplicationQuit(); });
    // Runs on scaled time: at normal speed 0.5 s is about 30 frames at the target rate of 60, and
    // at half speed it takes a full second.
    m_StartSignal = GetRuntime().Timers().Start(engine::Ref<engine::Object>(this), START_SIGNAL_DELAY,
                                                engine::TimeKind::SCALED, [] {
                                                    VibrationUtility::PlayVib(VIB_TYPE::WEAK);
                                                    // Looked up when the timer fires, not when it is
                                                    // set, so a scene without audio just stays silent.
                                                    if (AudioSystem* audio = AudioSystem::GetInstance())
                                                        audio->Play("se_button");
                                                });
}

// Must run before anything else in Start that calls GetInstance on these managers. The setups are
// passed on here too, so MissionInitialize runs before the player record is initialised.
void GameManager::AttachManagers() {
    engine::GameObject& host = GetGameObject();
    host.AddComponent<SkinManager>();
    host.AddComponent<UserDataManager>();
    host.AddComponent<AnalyticsManager>();
    host.AddComponent<AdManager>();
    host.AddComponent<MissionManager>();
    host.AddComponent<UiSystem>();
    host.AddComponent<GameStateManager>();
    if (AssetManager* assets = AssetManager::GetInstance()) {
        if (assets->GetSkinListSetup())
            SkinManager::GetInstance()->SetSkinListSetup(assets->GetSkinListSetup());
        // MissionInitialize takes the setup by reference, so an unset one must not be
        // dereferenced.
        if (assets->GetMissionSetup())
            MissionManager::GetInstance()->MissionInitialize(*assets->GetMissionSetup());
    }
}

void GameManager::StartServices() {
    UserDataManager& record = *UserDataManager::GetInstance();
    record.UserDataInitialize();
    record.Login();
    AnalyticsManager::GetInstance()->AnalyticsInitialize();
    AdManager::GetInstance()->AdInitialize();
}

void GameManager::Update() {
    if (UiSystem* ui = UiSystem::GetInstance()) ui->UiUpdate();
}

// Roughly the reverse of start-up: the state machine goes before the screens and services it
// calls, and the player record goes last.
void GameManager::OnApplicationQuit() {
    GameStateManager::DestroyInstance();
    UiManager::DestroyInstance();
    UiSystem::DestroyInstance();
    AdManager::DestroyInstance();
    AnalyticsManager::DestroyInstance();
    UserDataManager::DestroyInstance();
}

}  // namespace keldra
