#pragma once
// The shipped main scene started as the program starts it: the game's frame without display or
// speakers, an in-memory store, the phone services replaced by doubles, and frames of 1/60 s. The
// class-wide switches that start-up fixes get their values back afterwards, so the tests that run
// later see the values their classes start with.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/GameComponents.h"
#include "game/GameFrame.h"
#include "game/GameStateManager.h"
#include "game/player/UserDataManager.h"
#include "game/screens/UiSystem.h"
#include "game/services/AdManager.h"
#include "game/stage/AssetManager.h"
#include "game/stage/Ball.h"
#include "game/stage/Goal.h"
#include "game/stage/Spring.h"
#include "game/stage/StageObjectLinks.h"
#include "support/PhoneDoubles.h"
#include "support/ServiceDoubles.h"

namespace keldra::testing {

// Every class-wide value the main scene's start-up writes, taken before and put back after.
class StartUpStatics {
public:
    StartUpStatics()
        : m_Stage(StageSwitches()),
          m_Objects{Ball::orbitSupport, Goal::keyLong, Spring::autoBall, AssetManager::hasBossStage,
                    UserDataManager::forcePresent},
          m_AdInterval(AdManager::adInterval),
          m_SuppAngle(Ball::suppAngle) {}
    ~StartUpStatics() {
        StageManagerSwitches::manyBallIs = m_Stage[0];
        StageManagerSwitches::holdGame = m_Stage[1];
        StageManagerSwitches::coinIs = m_Stage[2];
        StageManagerSwitches::tutorialDrawable = m_Stage[3];
        StageManagerSwitches::stageColorVariation = m_Stage[4];
        StageManagerSwitches::ballLimit = m_Stage[5];
        StageManagerSwitches::smallBall = m_Stage[6];
        StageManagerSwitches::goalOnce = m_Stage[7];
        StageManagerSwitches::keyIs = m_Stage[8];
        StageManagerSwitches::goalColorChange = m_Stage[9];
        StageManagerSwitches::ballHideInGoal = m_Stage[10];
        Ball::orbitSupport = m_Objects[0];
        Goal::keyLong = m_Objects[1];
        Spring::autoBall = m_Objects[2];
        AssetManager::hasBossStage = m_Objects[3];
        UserDataManager::forcePresent = m_Objects[4];
        AdManager::adInterval = m_AdInterval;
        Ball::suppAngle = m_SuppAngle;
        Spring::hold = false;
        Goal::nowGoal = nullptr;
        Spring::nowSpringPosition = nullptr;
        BallParent::ballParent = nullptr;
        UiInGameCallbacks::retryAnimate = nullptr;
        UiInGameCallbacks::tutorialOnOff = nullptr;
        UiResultCallbacks::scoreUp = nullptr;
        UiResultCallbacks::scoreFin = nullptr;
    }

private:
    static std::vector<bool> StageSwitches() {
        return {StageManagerSwitches::manyBallIs,
                StageManagerSwitches::holdGame,
                StageManagerSwitches::coinIs,
                StageManagerSwitches::tutorialDrawable,
                StageManagerSwitches::stageColorVariation,
                StageManagerSwitches::ballLimit,
                StageManagerSwitches::smallBall,
                StageManagerSwitches::goalOnce,
                StageManagerSwitches::keyIs,
                StageManagerSwitches::goalColorChange,
                StageManagerSwitches::ballHideInGoal};
    }
    std::vector<bool> m_Stage;
    std::vector<bool> m_Objects;
    int m_AdInterval;
    float m_SuppAngle;
};

class MainSceneFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    MainSceneFixture() {
        RegisterGameComponents();
        m_Runtime = std::make_unique<engine::Runtime>();
        auto frame = AddGameFrame(*m_Runtime, GameFrameSetup{});
        EXPECT_TRUE(frame) << frame.ErrorMessage();
        if (frame) m_Frame = frame.Value();
    }
    ~MainSceneFixture() override {
        m_Runtime->GetScene().DestroyAll();
        m_Runtime.reset();
    }

    // Loads "Main" with the record at `level` (a fresh player at 1) and runs its first frame,
    // where start-up happens.
    void Boot(int32_t level = 1) {
        if (level > 1) engine::SettingsOf(*m_Runtime).SetInt(UserDataManager::CURRENT_STAGE_KEY, level);
        ASSERT_TRUE(m_Runtime->LoadScene("Main"));
        Frame();
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) m_Runtime->Frame(FRAME);
    }
    void Run(double seconds) { Frame(static_cast<int>(seconds / FRAME + 0.5)); }

    // Boots and waits for the first attempt, which the home screen starts by itself.
    void BootIntoLevel(int32_t level = 1) {
        Boot(level);
        Run(1.1);
        ASSERT_EQ(State(), GameStateManager::E_GAME_STATE::IN_GAME);
    }

    GameStateManager::E_GAME_STATE State() const { return GameStateManager::GetInstance()->GetState(); }
    int32_t Level() const { return UserDataManager::GetInstance()->GetCurrentLevel(); }
    template <class Screen>
    Screen* Find() const {
        UiSystem* ui = UiSystem::GetInstance();
        return ui != nullptr ? ui->GetUiObject<Screen>() : nullptr;
    }
    template <class Screen>
    bool IsUp() const {
        Screen* screen = Find<Screen>();
        return screen != nullptr && screen->IsActive();
    }
    // Plays of the sound file named `sound` ("se_button" for sounds/se_button.wav).
    int CountPlays(const std::string& sound) const {
        int count = 0;
        for (const auto& play : m_Frame.audio->Silent()->RecentPlays())
            count += std::filesystem::path(play.clip).stem() == sound ? 1 : 0;
        return count;
    }
    std::vector<std::string> AnalyticsLines() { return m_Services.Analytics().Lines(); }

    StartUpStatics m_Statics;
    ScopedServiceDoubles m_Services;
    ScopedPhoneDoubles m_Phone;
    std::unique_ptr<engine::Runtime> m_Runtime;
    GameFrame m_Frame;
};

}  // namespace keldra::testing
