/*
 * Drives the stage header through its slide in the main scene, checking that a second request
 * restarts the 0.6 second countdown and that one overlong frame completes it.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/screens/UiHeader.h"
#include "tests/game/MainSceneFixture.h"

namespace keldra {
namespace {

class UiHeaderTest : public testing::MainSceneFixture {
protected:
    UiHeader& Header() { return *Find<UiHeader>(); }
    static float X(engine::Text& label) {
        return label.GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    }
    std::string Current() { return Header().m_StageNumberText->GetText(); }
    std::string Next() { return Header().m_NextStageNumberText->GetText(); }
};

TEST_F(UiHeaderTest, ASecondChangeDuringTheSlideReplacesTheNextLabelAndStartsAgain) {
    Boot(5);
    ASSERT_NE(Find<UiHeader>(), nullptr);
    EXPECT_EQ(Current(), "Level 5");
    Header().RequestStageChange(6);
    Run(0.3);
    // The full slide is 1000 units in 0.6 seconds, so about -500 is expected here; the loose bound
    // only proves that the label is well on its way.
    EXPECT_LT(X(*Header().m_StageNumberText), -300) << "half way out";
    Header().RequestStageChange(7);
    EXPECT_EQ(Next(), "Level 6") << "boss levels are counted apart: level 7 is the sixth ordinary one";
    EXPECT_FLOAT_EQ(Header().GetTimer(), 0.6f);
    // 0.5 seconds leave the restarted slide unfinished, and the further 0.15 carry it past 0.6.
    Run(0.5);
    EXPECT_EQ(Current(), "Level 5") << "the current label keeps its text until the slide ends";
    Run(0.15);
    EXPECT_EQ(Current(), "Level 6");
    EXPECT_FLOAT_EQ(X(*Header().m_StageNumberText), 0);
    EXPECT_FLOAT_EQ(X(*Header().m_NextStageNumberText), UiHeader::SLIDE_DISTANCE);
}

// The engine caps a frame's real time, so a long step comes from a raised time scale.
TEST_F(UiHeaderTest, AFrameLongerThanTheSlideFinishesItInThatFrame) {
    Boot(5);
    Header().RequestStageChange(6);
    engine::Time& time = m_Runtime->GetTime();
    // 0.2 seconds at scale 5 make a step of 1.0, longer than the whole slide. UiUpdate is then
    // called by hand, so exactly one update sees it.
    time.SetTimeScale(5);
    time.BeginFrame(0.2);
    ASSERT_GT(time.DeltaTime(), 0.6f);
    Header().UiUpdate();
    EXPECT_EQ(Current(), "Boss 1");
    EXPECT_FLOAT_EQ(X(*Header().m_StageNumberText), 0);
    EXPECT_FLOAT_EQ(X(*Header().m_NextStageNumberText), UiHeader::SLIDE_DISTANCE);
}

}  // namespace
}  // namespace keldra
