/*
 * Plays the advert overlay's two parts, a loading cover and a failure message, and checks which of
 * them shows after a call. The fixture loads the overlay from its template and switches it on; a
 * test then calls the progress methods and runs frames, which move the message's clip along.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "game/GameComponents.h"
#include "game/screens/UiAdProgress.h"

namespace keldra {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// The shipped overlay, its clips played by the animation system, switched on as the state
// machine does at start-up.
class AdProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types are registered first because the template is built from them.
        RegisterGameComponents();
        m_Runtime.AddSystem(std::make_unique<engine::AnimationSystem>(m_Runtime));
        auto overlay = m_Runtime.Templates().Load("prefabs/screens/UiAdProgress");
        ASSERT_TRUE(overlay) << overlay.ErrorMessage();
        engine::GameObject& object = engine::Instantiate(m_Runtime.GetScene(), *overlay.Value());
        // Switched off so that it is UiActivate that turns the object on.
        object.SetActive(false);
        m_Overlay = object.GetComponent<UiAdProgress>();
        ASSERT_NE(m_Overlay, nullptr);
        m_Overlay->UiInitialize();
        m_Overlay->UiActivate();
    }
    void Run(double seconds) {
        // The added half rounds to the nearest count: 1.0 s gives 60 frames and FRAME gives one.
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5); ++i) m_Runtime.Frame(FRAME);
    }
    float MessageScale() const { return m_Overlay->m_Message->GetTransform().LocalScale().x; }

    engine::Runtime m_Runtime;
    UiAdProgress* m_Overlay = nullptr;
};

TEST_F(AdProgressTest, BothPartsStartHiddenAndTheCoverFollowsTheAdvert) {
    EXPECT_TRUE(m_Overlay->GetGameObject().ActiveSelf());
    EXPECT_FALSE(m_Overlay->IsLoadingShown());
    EXPECT_FALSE(m_Overlay->IsMessageShown());
    m_Overlay->FinishProgress();
    EXPECT_FALSE(m_Overlay->IsLoadingShown()) << "finishing without a start leaves everything hidden";
    EXPECT_FALSE(m_Overlay->IsMessageShown());
    m_Overlay->StartProgress();
    EXPECT_TRUE(m_Overlay->IsLoadingShown());
    m_Overlay->FinishProgress();
    EXPECT_FALSE(m_Overlay->IsLoadingShown());
    m_Overlay->UiDeactivate();
    EXPECT_FALSE(m_Overlay->GetGameObject().ActiveSelf());
}

TEST_F(AdProgressTest, TheFailureMessageReplacesTheCoverReplaysWhenShownAgainAndGoesByItself) {
    m_Runtime.GetTime().SetTimeScale(0);  // an advert pauses the game; the overlay still moves
    m_Overlay->StartProgress();
    m_Overlay->DispMessage();
    EXPECT_FALSE(m_Overlay->IsLoadingShown());
    EXPECT_TRUE(m_Overlay->IsMessageShown());
    Run(1.0);
    EXPECT_NEAR(MessageScale(), 1, 1e-3f) << "popped in";
    m_Overlay->DispMessage();
    Run(FRAME);
    // The scale had reached 1, so a value below 0.8 one frame later means the clip was restarted.
    EXPECT_LT(MessageScale(), 0.8f) << "shown again: the pop starts over";
    // No call hides the message here; the three seconds just have to outlast its clip.
    Run(3.0);
    EXPECT_FALSE(m_Overlay->IsMessageShown()) << "the message leaves at the end of its clip";
}

}  // namespace
}  // namespace keldra
