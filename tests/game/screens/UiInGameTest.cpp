#include <gtest/gtest.h>

#include <algorithm>

#include "game/screens/UiAdProgress.h"
#include "game/screens/UiInGame.h"
#include "tests/game/MainSceneFixture.h"

namespace keldra {
namespace {

class UiInGameTest : public testing::MainSceneFixture {
protected:
    void LoadRewarded() {
        m_Services.Adverts().AnswerInitialized();
        Frame();
        m_Services.Adverts().AnswerRewardedLoaded();
        Frame();
    }
    int Skips() {
        auto lines = AnalyticsLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("fail LevelSkip", 0) == 0;
        }));
    }
};

TEST_F(UiInGameTest, SkipPressedTwiceAsksForOneAdvertAndPausesTheGameUntilItPays) {
    BootIntoLevel(3);
    LoadRewarded();
    UiInGame& hud = *Find<UiInGame>();
    hud.OnSelectSkipButton();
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
    Frame();
    EXPECT_EQ(m_Runtime->GetTime().TimeScale(), 1);
}

TEST_F(UiInGameTest, AnAdvertClosedBeforeItsRewardKeepsTheLevel) {
    BootIntoLevel(3);
    LoadRewarded();
    UiInGame& hud = *Find<UiInGame>();
    hud.OnSelectSkipButton();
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

}  // namespace
}  // namespace keldra
