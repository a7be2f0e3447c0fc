/*
 * Boots the main scene through MainSceneFixture and checks what GameManager sets up, signals and
 * tears down. Boot() loads the scene and runs the one frame in which start-up happens; the tests
 * then advance time with Run() or Frame() and look at the managers' static instances, the screens
 * and the recorded sounds. Since the instances are static, a test that replaces or destroys the
 * scene has to fetch them again afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "MainSceneFixture.h"
#include "game/GameManager.h"
#include "game/player/MissionManager.h"
#include "game/player/SkinManager.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiGetCoinEffectField.h"
#include "game/screens/UiHeader.h"
#include "game/screens/UiHome.h"
#include "game/screens/UiInGame.h"
#include "game/screens/UiManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/stage/BallManager.h"
#include "game/stage/DrawManager.h"
#include "game/stage/InputManager.h"
#include "game/stage/SlowManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/TutorialManager.h"
#include "game/stage/WallManager.h"

namespace keldra {
namespace {

using testing::MainSceneFixture;

class GameManagerTest : public MainSceneFixture {
protected:
    // Lists the components in the order the object holds them. typeid on the dereferenced pointer
    // gives the concrete class of each, so a missing, extra or swapped component changes the list.
    static std::vector<std::type_index> ComponentTypes(const engine::GameObject& object) {
        std::vector<std::type_index> types;
        for (const auto& component : object.Components()) {
            const engine::Component* raw = component.get();
            types.emplace_back(typeid(*raw));
        }
        return types;
    }
};

TEST_F(GameManagerTest, StartUpAttachesTheManagersInOrderAndOpensTheFirstLevelAtHome) {
    Boot();
    GameManager* entry = m_Runtime->GetScene().FindObjectOfType<GameManager>();
    ASSERT_NE(entry, nullptr);
    const std::vector<std::type_index> attached = {
        typeid(GameManager),     typeid(SkinManager),    typeid(UserDataManager), typeid(AnalyticsManager),
        typeid(AdManager),       typeid(MissionManager), typeid(UiSystem),        typeid(GameStateManager),
        typeid(InputManager),    typeid(BallManager),    typeid(WallManager),     typeid(StageManager),
        typeid(TutorialManager), typeid(DrawManager),    typeid(SlowManager)};
    // A failure here says that the lists differ but not where, so compare the attach order by
    // hand.
    EXPECT_TRUE(ComponentTypes(entry->GetGameObject()) == attached) << "attached in start-up order";
    EXPECT_EQ(m_Runtime->GetTime().TargetFrameRate(), 60);

    EXPECT_EQ(State(), GameStateManager::E_GAME_STATE::HOME);
    EXPECT_EQ(Level(), 1);
    StageInstance* stage = StageManager::GetInstance()->GetCurrentStage();
    ASSERT_NE(stage, nullptr);
    // Levels count from 1 and stage templates from 0, so level 1 plays template 0.
    EXPECT_EQ(stage->GetGameObject().Name(), AssetManager::GetInstance()->GetStageTemplate(0)->Name());
    ASSERT_NE(Find<UiHeader>(), nullptr);
    EXPECT_EQ(Find<UiHeader>()->m_StageNumberText->GetText(), "Level 1");
    EXPECT_TRUE(IsUp<UiHome>());
    EXPECT_TRUE(IsUp<UiHeader>());
    EXPECT_TRUE(IsUp<UiGetCoinEffectField>());
    EXPECT_TRUE(IsUp<UiAdProgress>());
    // IsUp() is false both for a screen that does not exist and for one that is inactive; either
    // will do here.
    EXPECT_FALSE(IsUp<UiInGame>());
    EXPECT_EQ(m_Services.Analytics().initialized, 1) << "analytics starts before the adverts";
    EXPECT_EQ(m_Services.Adverts().Count("Initialize"), 1);
}

TEST_F(GameManagerTest, TheStartIsMarkedWithTheButtonSoundHalfASecondLater) {
    Boot();
    // 24 frames, then 12 more: the two checks sit at about 0.4 s and 0.6 s, either side of the
    // half second.
    Run(0.4);
    EXPECT_EQ(CountPlays("se_button"), 0);
    Run(0.2);
    EXPECT_EQ(CountPlays("se_button"), 1);
    Run(2.0);
    EXPECT_EQ(CountPlays("se_button"), 1) << "once only";
}

TEST_F(GameManagerTest, TheStartSignalIsDroppedWithTheEntryObject) {
    Boot();
    GameManager* entry = m_Runtime->GetScene().FindObjectOfType<GameManager>();
    ASSERT_NE(entry, nullptr);
    // Destroyed while the sound is still pending. The run that follows lasts twice the delay, so a
    // signal that outlived its owner would be heard.
    m_Runtime->GetScene().Destroy(*entry);
    Run(1.0);
    EXPECT_EQ(CountPlays("se_button"), 0);
}

TEST_F(GameManagerTest, QuittingDestroysTheManagersThatHoldState) {
    Boot();
    // No frame runs after this call, so the instances below must be gone by the time it returns.
    m_Runtime->NotifyQuit();
    EXPECT_EQ(GameStateManager::GetInstance(), nullptr);
    EXPECT_EQ(UiManager::GetInstance(), nullptr);
    EXPECT_EQ(UiSystem::GetInstance(), nullptr);
    EXPECT_EQ(AdManager::GetInstance(), nullptr);
    EXPECT_EQ(AnalyticsManager::GetInstance(), nullptr);
    EXPECT_EQ(UserDataManager::GetInstance(), nullptr);
    EXPECT_NE(SkinManager::GetInstance(), nullptr);
    EXPECT_NE(StageManager::GetInstance(), nullptr) << "the stage managers are left to the scene";
}

TEST_F(GameManagerTest, TheHomeButtonStartsTheWholeGameAgainOnTheSameRecord) {
    BootIntoLevel(3);
    // GetInstance() will return the new scene's manager later, so a Ref is kept to the old one; it
    // reads null once its target is destroyed.
    engine::Ref<GameStateManager> before(GameStateManager::GetInstance());
    Find<UiInGame>()->OnSelectToHome();
    Frame(2);  // the scene is replaced at the end of the frame and starts up in the next
    // State() dereferences the instance, so stop here if the new scene did not start.
    ASSERT_NE(GameStateManager::GetInstance(), nullptr);
    EXPECT_EQ(before.Get(), nullptr) << "the old scene is gone";
    EXPECT_EQ(State(), GameStateManager::E_GAME_STATE::HOME);
    // The record was stored in the runtime's settings, which outlive the scene, so the restarted
    // game finds level 3 and not a fresh player's 1.
    EXPECT_EQ(Level(), 3);
    EXPECT_TRUE(IsUp<UiHome>());
    Run(1.1);
    EXPECT_EQ(State(), GameStateManager::E_GAME_STATE::IN_GAME);
}

}  // namespace
}  // namespace keldra
