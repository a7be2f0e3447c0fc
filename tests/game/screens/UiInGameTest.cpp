/*
 * Plays real levels in the main scene and works the in-game HUD through its handlers and events.
 * Advert answers come from service doubles and take effect over the following frames, so the tests
 * step the game between an action and its check. Pausing and slowing go through SlowManager's
 * channels, which set the time scale that the restart hint also counts by. Keys reach the HUD
 * through a static callback, and the stored count decides how full the gauge is.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiHoldArea.h"
#include "game/screens/UiInGame.h"
#include "game/screens/UiInGameLinks.h"
#include "game/screens/UiManager.h"
#include "game/stage/SlowManager.h"
#include "tests/game/MainSceneFixture.h"

namespace keldra {
namespace {

using State = GameStateManager::E_GAME_STATE;
using Channel = SlowManager::E_SLOW_CHANNEL;

class UiInGameTest : public testing::MainSceneFixture {
protected:
    // Both are static and would carry over into the next test: a count already read, and a
    // callback belonging to a HUD of this scene.
    ~UiInGameTest() override {
        TreasureBoxKeys::keyCount = -1;
        UiInGameCallbacks::keyGet = nullptr;
    }
    UiInGame& Hud() { return *Find<UiInGame>(); }
    float AdvertChannel() { return SlowManager::GetInstance()->GetChannel(Channel::AD); }
    bool RestartHintPlays() { return Hud().m_ResetButtonAnimator->IsInState("Hint"); }
    // The frame between the answers lets initialization finish before an advert is reported as
    // loaded. Call it after booting.
    void LoadRewarded() {
        m_Services.Adverts().AnswerInitialized();
        Frame();
        m_Services.Adverts().AnswerRewardedLoaded();
        Frame();
    }
    int Skips() {
        auto lines = AnalyticsLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            // rfind with position 0 matches only at the start of the line, so a mention further
            // along is not counted.
            return line.rfind("fail LevelSkip", 0) == 0;
        }));
    }
};

TEST_F(UiInGameTest, SkipPressedTwiceAsksForOneAdvertAndPausesTheGameUntilItPays) {
    BootIntoLevel(3);
    LoadRewarded();
    UiInGame& hud = *Find<UiInGame>();
    hud.OnSelectSkipButton();
    // The first press is still waiting for its advert, which IsSelectAd reports, so this one must
    // not ask again.
    hud.OnSelectSkipButton();
    EXPECT_EQ(m_Services.Adverts().Count("ShowRewardedAd"), 1);
    ASSERT_NE(Find<UiAdProgress>(), nullptr);
    EXPECT_TRUE(Find<UiAdProgress>()->IsLoadingShown());
    Frame();
    EXPECT_EQ(m_Runtime->GetTime().TimeScale(), 0) << "the game waits on the advert channel";
    m_Services.Adverts().AnswerRewardReceived();
    m_Services.Adverts().AnswerRewardedHidden();
    Frame();
    EXPECT_EQ(Skips(), 1);
    EXPECT_EQ(Level(), 4);
    EXPECT_FALSE(hud.IsSelectAd());
    // The advert channel is released with the result, but the time scale follows on the next
    // frame.
    Frame();
    EXPECT_EQ(m_Runtime->GetTime().TimeScale(), 1);
}

TEST_F(UiInGameTest, AnAdvertClosedBeforeItsRewardKeepsTheLevel) {
    BootIntoLevel(3);
    LoadRewarded();
    UiInGame& hud = *Find<UiInGame>();
    hud.OnSelectSkipButton();
    // Hidden with no reward before it is how an advert closed early looks to the game.
    m_Services.Adverts().AnswerRewardedHidden();
    Frame(2);
    EXPECT_EQ(Skips(), 0);
    EXPECT_EQ(Level(), 3);
    EXPECT_FALSE(hud.IsSelectAd()) << "the button can be pressed again";
    ASSERT_NE(Find<UiAdProgress>(), nullptr);
    EXPECT_TRUE(Find<UiAdProgress>()->IsMessageShown());
    EXPECT_FALSE(Find<UiAdProgress>()->IsLoadingShown());
    EXPECT_EQ(m_Runtime->GetTime().TimeScale(), 1);
}

TEST_F(UiInGameTest, ASkipWhoseAdvertCannotBeShownKeepsTheLevelAndLetsTheGameRunAgain) {
    BootIntoLevel(3);
    Hud().OnSelectSkipButton();  // no advert has loaded
    Frame();
    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(AdvertChannel(), 1);
    EXPECT_TRUE(Find<UiAdProgress>()->IsMessageShown()) << "the player is told there is no advert";
    EXPECT_FALSE(Hud().IsSelectAd()) << "the next press may ask again";
    EXPECT_EQ(State(), State::IN_GAME);
}

TEST_F(UiInGameTest, TheGardenButtonIsHiddenOnLevelNineAndShownOnLevelTen) {
    BootIntoLevel(9);
    EXPECT_FALSE(Hud().m_GardenObject->ActiveSelf());
    // The level alone changes nothing on screen; the restart begins a new attempt, and that is
    // when the button's visibility is decided again. 0.6 seconds are enough to be back in play.
    UserDataManager::GetInstance()->AddLevel();
    Hud().m_OnSelectRestart.Raise();
    Run(0.6);
    ASSERT_EQ(State(), State::IN_GAME);
    EXPECT_TRUE(Hud().m_GardenObject->ActiveSelf());
    // Without a garden to go to, the button opens nothing and the game goes on.
    Hud().m_GardenButton->m_OnClick.Raise();
    Frame();
    EXPECT_EQ(State(), State::IN_GAME);
    EXPECT_EQ(SlowManager::GetInstance()->GetChannel(Channel::AD), 1);
}

TEST_F(UiInGameTest, TheRestartHintStartsOnceAfterThirtySecondsOfGameTime) {
    BootIntoLevel(2);
    Run(29.5);
    EXPECT_FALSE(RestartHintPlays());
    // Drawing slows game time: half a real second is no longer half a second of the wait.
    SlowManager::GetInstance()->SetSlow(Channel::INPUT, 0.05f);
    // One real second at 0.05 adds only 0.05 to the wait, making 29.55. The 0.6 at full speed then
    // brings it to 30.15, past the thirty.
    Run(1.0);
    EXPECT_FALSE(RestartHintPlays());
    SlowManager::GetInstance()->SetSlow(Channel::INPUT, 1);
    Run(0.6);
    EXPECT_TRUE(RestartHintPlays());
    EXPECT_LE(Hud().GetTimer(), 0);
    Hud().m_OnSelectRestart.Raise();
    Run(0.6);
    ASSERT_EQ(State(), State::IN_GAME);
    EXPECT_FALSE(RestartHintPlays()) << "a fresh attempt starts with the button at rest";
    // The restart itself uses up part of the 0.6 seconds; the new attempt has counted down just
    // 0.1 of its wait.
    EXPECT_FLOAT_EQ(Hud().GetTimer(), UiInGame::START_ANIMATION_TIME - 0.1f);
}

TEST_F(UiInGameTest, AKeyPickedUpWithTwoStoredFillsTheGaugeAndThePanelSlidesInAndOut) {
    engine::SettingsOf(*m_Runtime).SetInt(TreasureBoxKeys::KEY_COUNT_KEY, 2);
    BootIntoLevel(4);
    // The gauge image does not move itself; its parent is the panel that slides.
    engine::RectTransform& panel =
        *Hud().keys->GetTransform().Parent()->GetGameObject().GetComponent<engine::RectTransform>();
    const float parked = panel.AnchoredPosition().x;
    ASSERT_GT(parked, 0) << "the panel waits off the right edge";
    ASSERT_TRUE(UiInGameCallbacks::keyGet);
    UiInGameCallbacks::keyGet();
    // The pickup is not added to the count yet. The gauge shows it in advance: (2 + 1) / 3 = 1.
    EXPECT_EQ(TreasureBoxKeys::keyCount, 2);
    EXPECT_FLOAT_EQ(Hud().keys->FillAmount(), 1);
    // Checked at 0.6, 3.6 and 5.6 seconds after the pickup: in place, still in place, and parked
    // again.
    Run(0.6);
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().x, 0);
    Run(3.0);
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().x, 0) << "it stays about three and a half seconds";
    Run(2.0);
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().x, parked);
}

TEST_F(UiInGameTest, AKeyOnAFreshRecordStoresNoKeysAndShowsAThirdOfTheGauge) {
    BootIntoLevel(4);
    UiInGameCallbacks::keyGet();
    EXPECT_TRUE(engine::SettingsOf(*m_Runtime).HasKey(TreasureBoxKeys::KEY_COUNT_KEY));
    // Zero is written for a record that had no entry, and the gauge shows (0 + 1) / 3. The default
    // of -1 tells a stored zero from a missing one.
    EXPECT_EQ(engine::SettingsOf(*m_Runtime).GetInt(TreasureBoxKeys::KEY_COUNT_KEY, -1), 0);
    EXPECT_NEAR(Hud().keys->FillAmount(), 1.0f / 3, 1e-6);
}

TEST_F(UiInGameTest, TheHoldAreaHoldsTheSpringWhilePressedAndLogsThePress) {
    BootIntoLevel(2);
    UiHoldArea& area = *Hud().m_HoldArea;
    engine::ScopedLogCapture log;
    area.OnPointerDown({});
    EXPECT_TRUE(log.Contains("pointer down"));
    EXPECT_TRUE(Spring::hold);
    area.OnPointerDown({});  // a second finger holds nothing more
    // Two fingers went down, so lifting one still leaves the spring held; only the last one lets
    // it go.
    area.OnPointerUp({});
    EXPECT_TRUE(Spring::hold);
    area.OnPointerUp({});
    EXPECT_FALSE(Spring::hold);
}

TEST_F(UiInGameTest, TheHoldAreaStandsOverTheSpringOfEachAttempt) {
    BootIntoLevel(5);  // a stage whose spring stands left of the middle
    // The spring lives in the world and the hold area on the canvas, so the position is converted
    // before the two are compared.
    engine::Vec3 spring = Spring::nowSpringPosition->GetGameObject().GetTransform().Position();
    float springX = UiManager::GetInstance()->ConvertToCanvasPosition(spring).x;
    float areaX = Hud().m_HoldArea->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    // Proves that this stage really has its spring off centre; otherwise an area that never moved
    // could pass the next check.
    EXPECT_LT(springX, 400);
    EXPECT_NEAR(areaX, springX, 0.5f);
}

TEST_F(UiInGameTest, TheShopBadgeFollowsWhatThePlayerCanAffordWhenTheShopCloses) {
    BootIntoLevel(2);
    EXPECT_FALSE(Hud().m_ShopAttention->ActiveSelf());
    UserDataManager::GetInstance()->AddCoin(100000);
    // The badge is worked out again when the shop closes, so the event is raised after the coins
    // are added.
    ShopLink::onCloseShop.Raise();
    EXPECT_TRUE(Hud().m_ShopAttention->ActiveSelf());
}

}  // namespace
}  // namespace keldra
