/*
 * Shows the advert and review cards in a real scene and presses their buttons, with the simulated
 * desktop services behind them. Time moves through the fixture's Run, and the tests look the cards
 * up in the scene after it, since the cards come and go with the service's state. Results are read
 * from the managers' callbacks and from whether a card is still there.
 */
#include "game/services/ServiceScreens.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/PhoneServices.h"
#include "engine/platform/SimulatedAdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "support/TempFolder.h"
#include "tests/game/services/ServicesFixture.h"

namespace keldra {
namespace {

// The shipped advert and review cards over the desktop stand-ins, driven as a person would: by
// the cards' own buttons.
class ServiceScreensTest : public testing::ServicesFixture {
protected:
    // An interstitial lasts 4 s and can be closed after 2 s, a rewarded advert lasts 6 s; the
    // waits in the tests are built on these numbers. EXPECT is used because the ASSERT macros
    // return from the function, which a constructor does not allow.
    ServiceScreensTest() {
        RegisterGameComponents();
        auto adverts =
            engine::SimulatedAdSettings::Parse("delay=0.2,interstitial=4,close=2,rewarded=6", "test");
        EXPECT_TRUE(adverts);
        engine::PhoneServices::Get().UseDesktopServices(m_Data.Path(), adverts.Value());
    }
    template <class T>
    T* Shown() {
        return Runtime().GetScene().FindObjectOfType<T>();
    }
    // A missing card, a card without a button and a hidden button all count as not shown, so it
    // may be called at any moment.
    bool CloseButtonShown() {
        SimulatedAdvertCard* card = Shown<SimulatedAdvertCard>();
        return card != nullptr && card->m_Close.Get() != nullptr &&
               card->m_Close->GetGameObject().ActiveInHierarchy();
    }

    keldra::testing::TempFolder m_Data;
};

TEST_F(ServiceScreensTest, TheAdvertCardCountsDownAndItsCloseButtonEndsTheAdvert) {
    AdManager& adverts = Host().AddComponent<AdManager>();
    adverts.AdInitialize();
    Run(11);
    EXPECT_NE(Runtime().GetScene().Find("BannerStrip"), nullptr)
        << "the banner shows once the service is ready";
    int finished = 0;
    adverts.StartAdInterstitial([&] { ++finished; });
    Frame();
    SimulatedAdvertCard* card = Shown<SimulatedAdvertCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->m_Countdown->GetText(), "4");
    EXPECT_FALSE(CloseButtonShown());
    // At 2.1 s the button is available but the 4 s are not over, so the callback must still be
    // waiting for the press.
    Run(2.1);
    ASSERT_TRUE(CloseButtonShown());
    EXPECT_EQ(finished, 0);
    card->m_Close->m_OnClick.Raise();
    Run(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Shown<SimulatedAdvertCard>(), nullptr);
}

TEST_F(ServiceScreensTest, ClosingARewardedCardEarlyGivesNothingAndWatchingItPays) {
    AdManager& adverts = Host().AddComponent<AdManager>();
    adverts.AdInitialize();
    Run(1);
    // The early close comes first, so the second pass also shows that a rewarded advert can be
    // started after a failed one.
    for (bool watch : {false, true}) {
        int received = 0, failed = 0;
        adverts.StartAdReward([&] { ++received; }, [&] { ++failed; });
        // After 6.2 s the advert has run its full 6 s. After 1.5 s about 4.5 s are left, which the
        // countdown shows as 5.
        Run(watch ? 6.2 : 1.5);
        SimulatedAdvertCard* card = Shown<SimulatedAdvertCard>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->m_Countdown->GetText(), watch ? "Reward earned" : "5");
        card->m_Close->m_OnClick.Raise();
        Run(1);
        EXPECT_EQ(received, watch ? 1 : 0);
        EXPECT_EQ(failed, watch ? 0 : 1);
    }
}

TEST_F(ServiceScreensTest, TheReviewCardEndsTheFlowWhenRatedOrDismissed) {
    for (const char* press : {"rate", "dismiss"}) {
        // A controller of its own each time: a new launch.
        ReviewController& review = Runtime().GetScene().CreateObject(press).AddComponent<ReviewController>();
        Frame();
        review.InAppReview();
        // Covers the controller's one-second wait and the simulated service's 0.2 s delay, with a
        // frame to spare.
        Run(1.3);
        SimulatedReviewCard* card = Shown<SimulatedReviewCard>();
        ASSERT_NE(card, nullptr) << press;
        (std::string(press) == "rate" ? card->m_Rate : card->m_Dismiss)->m_OnClick.Raise();
        Run(0.2);
        EXPECT_EQ(Shown<SimulatedReviewCard>(), nullptr) << press;
    }
}

}  // namespace
}  // namespace keldra
