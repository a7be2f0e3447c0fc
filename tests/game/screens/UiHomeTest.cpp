/*
 * Checks, in the booted main scene, that an attempt starts by itself through the home screen's
 * start event and that the header swaps its two labels when a slide ends.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/screens/UiHeader.h"
#include "game/screens/UiHome.h"
#include "tests/game/MainSceneFixture.h"

namespace keldra {
namespace {

using State = GameStateManager::E_GAME_STATE;

class UiHomeTest : public testing::MainSceneFixture {
protected:
    UiHeader& Header() { return *Find<UiHeader>(); }
    std::string Current() { return Header().m_StageNumberText->GetText(); }
    std::string Next() { return Header().m_NextStageNumberText->GetText(); }
    static float X(const engine::Ref<engine::Text>& label) {
        return label->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    }
    float CurrentX() { return X(Header().m_StageNumberText); }
    float NextX() { return X(Header().m_NextStageNumberText); }
};

TEST_F(UiHomeTest, AFreshPlayerSeesLevelOneAndTheAttemptStartsBySelfOneSecondLater) {
    Boot();
    EXPECT_EQ(Current(), "Level 1");
    EXPECT_FALSE(Find<UiHome>()->GetGameObject().ActiveSelf()) << "the home screen is never seen";
    // The two runs bracket the one second wait: nothing has happened at 0.95, and the start has
    // come by 1.05.
    Run(0.95);
    EXPECT_EQ(State(), State::HOME);
    EXPECT_EQ(CountPlays("se_tap_button"), 0);
    Run(0.1);
    EXPECT_EQ(State(), State::IN_GAME);
    EXPECT_EQ(CountPlays("se_tap_button"), 1) << "the start plays the button sound";
}

TEST_F(UiHomeTest, TheStartButtonWithNobodyListeningDoesNothingNotEvenTheSound) {
    Boot();
    UiHome& home = *Find<UiHome>();
    // Cleared before the wait, so the automatic start at one second finds no listener either, and
    // neither does the press by hand.
    home.m_OnStart.Clear();
    Run(1.5);
    home.OnSelectStartButton();
    Frame();
    EXPECT_EQ(State(), State::HOME);
    EXPECT_EQ(CountPlays("se_tap_button"), 0);
}

TEST_F(UiHomeTest, TheNextLabelSlidesInOverSixTenthsOfASecond) {
    Boot(5);
    Header().RequestStageChange(6);
    EXPECT_EQ(Next(), "Boss 1");
    Run(0.3);
    // Half of the 0.6 seconds moves both labels half of the 1000 units; the tolerance allows for
    // whole frames.
    EXPECT_NEAR(CurrentX(), -500, 30);
    EXPECT_NEAR(NextX(), 500, 30);
    EXPECT_EQ(Current(), "Level 5") << "the current label keeps its text while it slides out";
    // 0.62 seconds in all ends the slide: the text moves to the current label and both labels
    // return to their resting places.
    Run(0.32);
    EXPECT_EQ(Current(), "Boss 1");
    EXPECT_FLOAT_EQ(CurrentX(), 0);
    EXPECT_FLOAT_EQ(NextX(), 1000);
    EXPECT_LE(Header().GetTimer(), 0);
}

}  // namespace
}  // namespace keldra
