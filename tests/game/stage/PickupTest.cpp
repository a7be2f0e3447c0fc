// The shipped coin and key: a ball flying into one collects it through its trigger, once; the
// coins picked up in a level are paid at its clear, ten each, and the count starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/core/AudioSystem.h"
#include "game/stage/CoinController.h"
#include "tests/game/stage/ShippedContentFixture.h"

namespace keldra {
namespace {

// Supplies what the pick-ups use outside their own prefabs: an AudioSystem with the bank of the
// pick-up sound, and a key callback that counts its calls.
class PickupTest : public testing::ShippedContentFixture {
protected:
    PickupTest() {
        auto managers = m_Runtime->Templates().ParseText(
            R"({"name": "Managers", "components": [
                {"type": "AudioSystem", "fields": {"m_StartupBanks": ["sounds/banks/se_charin"]}}]})",
            "managers");
        // An ASSERT cannot be used in a constructor, so a failed parse is only recorded and the if
        // keeps the missing value from being used.
        EXPECT_TRUE(managers) << managers.ErrorMessage();
        if (managers) engine::Instantiate(Scene(), *managers.Value());
        UiInGameCallbacks::keyGet = [this] { ++m_KeyGetCalls; };
    }

    ~PickupTest() override {
        // The static callback holds a pointer to this fixture, so it must be cleared before the
        // fixture goes.
        UiInGameCallbacks::keyGet = nullptr;
        // Runs before the base destructor resets the runtime, so the scene still exists at this
        // point.
        AudioSystem::DestroyInstance();
        CoinController::nowGetCoin = 0;
        CoinController::gettedKey = false;
    }

    // Fires balls up at the pick-up until one has collected it (at most `frames` frames).
    void CollectByBall(CoinController& pickup, engine::Vec2 at, int frames = 90) {
        // Starts 1.5 below the pick-up and flies straight up: for a coin at {0, 2} the ball leaves
        // from {0, 0.5}.
        Shoot(at - engine::Vec2{0, 1.5f}, 0);
        // Running out of frames reports nothing here, so callers check `entered` themselves. The
        // default 90 frames are 1.8 s.
        for (int frame = 0; frame < frames && !pickup.entered; ++frame) Step();
    }

    int CharinPlays() const {
        return static_cast<int>(std::count_if(Plays().begin(), Plays().end(), [](const auto& play) {
            return play.clip.find("se_charin") != std::string::npos;
        }));
    }

    int m_KeyGetCalls = 0;
};

TEST_F(PickupTest, ABallCollectsTheShippedCoinOnceAndItGoesHalfASecondLater) {
    // Leftovers of an earlier stage, set before the spawn so that the zero and false below can
    // only come from making the coin.
    CoinController::nowGetCoin = 5;
    CoinController::gettedKey = true;
    CoinController& coin = *Spawn("prefabs/Coin", {0, 2}).GetComponent<CoinController>();
    EXPECT_EQ(CoinController::nowGetCoin, 0) << "a new stage's pick-ups start the count again";
    EXPECT_FALSE(CoinController::gettedKey);
    ASSERT_FALSE(coin.isKey);
    ASSERT_TRUE(coin.coin) << "the coin names the part that spins";
    EXPECT_EQ(coin.rotateSpeed, 80);

    CollectByBall(coin, {0, 2});
    ASSERT_TRUE(coin.entered) << "the ball went through the coin's trigger";
    EXPECT_EQ(CoinController::nowGetCoin, 1);
    EXPECT_FALSE(CoinController::gettedKey);
    EXPECT_EQ(m_KeyGetCalls, 0);
    EXPECT_EQ(coin.rotateSpeed, 3000);
    EXPECT_EQ(CharinPlays(), 1);
    EXPECT_TRUE(coin.GetGameObject().ActiveSelf()) << "the fast spin shows first";

    // A second ball through the spinning coin counts nothing.
    Shoot({0, 1.6f}, 0);
    // Ten frames are 0.2 s, so the coin is still there, spinning, for the second ball.
    Step(10);
    // Calls the trigger directly with a ball that is far from the coin, so the once-only rule is
    // tested whatever the physics did above.
    coin.OnTriggerEnter2D(Shoot({3, 3}, 0).GetGameObject());
    EXPECT_EQ(CoinController::nowGetCoin, 1);
    EXPECT_EQ(CharinPlays(), 1);

    // With the 0.2 s before, these 0.4 s make 0.6 s since the pick-up, past the 0.5 s limit.
    Step(20);
    EXPECT_FALSE(coin.GetGameObject().ActiveSelf()) << "gone 0.5 s after it was collected";
}

TEST_F(PickupTest, TheShippedKeyBobsUntilCollectedThenTellsTheKeyGaugeAndSpins) {
    CoinController& key = *Spawn("prefabs/Key", {1, 2}).GetComponent<CoinController>();
    ASSERT_TRUE(key.isKey);
    ASSERT_TRUE(key.coin);
    engine::Transform& visible = key.coin->GetTransform();
    // Starts outside any real height, so the first frame sets both.
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // Taken from the spawn height of 2, so 0 is the rest position and negative is below it.
        float y = visible.Position().y - 2;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        EXPECT_NEAR(visible.Position().x, 1, 1e-4f);
    }
    EXPECT_NEAR(highest, 0, 0.01f) << "the key bobs up and down on screen, from its rest";
    EXPECT_NEAR(lowest, -0.2f, 0.01f) << "to 0.2 below it";
    // The turned forward axis keeps a z above 0.999, a tilt of less than about 2.6 degrees.
    EXPECT_GT(visible.Rotation().Rotate({0, 0, 1}).z, 0.999f) << "its face still turns to the camera";

    CollectByBall(key, {1, 2});
    ASSERT_TRUE(key.entered);
    EXPECT_TRUE(CoinController::gettedKey);
    EXPECT_EQ(CoinController::nowGetCoin, 0) << "a key is not a coin";
    EXPECT_EQ(m_KeyGetCalls, 1);
    EXPECT_EQ(CharinPlays(), 1);
    engine::Quat before = visible.LocalRotation();
    Step();
    EXPECT_NE(visible.LocalRotation(), before) << "a collected key spins like a coin";
}

TEST_F(PickupTest, OnlyBallsCollect) {
    CoinController& coin = *Spawn("prefabs/Coin").GetComponent<CoinController>();
    // Has no Ball component, and is handed straight to the trigger, so nothing but the coin's own
    // check can refuse it.
    engine::GameObject& stranger = Scene().CreateObject("NotABall");
    coin.OnTriggerEnter2D(stranger);
    EXPECT_FALSE(coin.entered);
    EXPECT_EQ(CoinController::nowGetCoin, 0);
}

TEST_F(PickupTest, ThreeCoinsPickedUpPayThirtyMoreAtClearAndTheCountStartsAgain) {
    UserDataManager& record = StartRecord(7);
    record.PrepareResult();
    // The level's reward with a count of zero, the base for both comparisons below.
    int32_t withoutCoins = record.GetCurrentLevelRewardCoin();

    // A stage's coins are all made with it, before any is collected.
    std::vector<CoinController*> coins;
    // Making a coin sets the count to 0, so spawning each one just before collecting it would
    // leave 1 at the end, not 3.
    for (float x : {-2.0f, 0.0f, 2.0f})
        coins.push_back(Spawn("prefabs/Coin", {x, 2}).GetComponent<CoinController>());
    for (CoinController* coin : coins) {
        CollectByBall(*coin, coin->GetTransform().Position().XY());
        ASSERT_TRUE(coin->entered);
    }
    ASSERT_EQ(CoinController::nowGetCoin, 3);
    record.PrepareResult();
    EXPECT_EQ(record.GetCurrentLevelRewardCoin(), withoutCoins + 30);
    EXPECT_EQ(CoinController::nowGetCoin, 0);
    // The reward is worked out anew on each call: the first turned 3 coins into 30 and cleared the
    // count, so this one comes back to the base.
    record.PrepareResult();
    EXPECT_EQ(record.GetCurrentLevelRewardCoin(), withoutCoins) << "the coins are paid once";
}

}  // namespace
}  // namespace keldra
