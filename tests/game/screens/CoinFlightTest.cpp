/*
 * Flies coins across the coin field and checks how a value is split, when the coins leave, scatter
 * and land, and when the completion runs. StartEffect launches the coins; Step then advances the
 * runtime and the field together until they land. The fixture's listener collects the landed
 * values along with the number of completions seen by then, so a test can check the order of the
 * two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/platform/Random.h"
#include "game/GameComponents.h"
#include "game/screens/UiGetCoinEffectField.h"

namespace keldra {
namespace {

using engine::Vec2;

constexpr double FRAME = 1.0 / 60.0;
const Vec2 FROM{300, 600};
const Vec2 TO{900, 1800};

// The shipped coin flight field and its coin, driven the way the UI system drives it.
class CoinFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        // A fixed seed makes a run draw the same numbers from the shared generator as the run
        // before.
        engine::SharedRandom().Seed(7);
        auto field = m_Runtime.Templates().Load("prefabs/screens/UiGetCoinEffectField");
        ASSERT_TRUE(field) << field.ErrorMessage();
        m_Field =
            engine::Instantiate(m_Runtime.GetScene(), *field.Value()).GetComponent<UiGetCoinEffectField>();
        ASSERT_NE(m_Field, nullptr);
        m_Field->m_OnCoinVacuumed.Add([this](int value) {
            m_Arrived.push_back(value);
            // Taken at the moment of landing: a 0 here means the completion had not run yet when
            // the value was reported.
            m_FinishedWhenArrived.push_back(m_Finished);
        });
    }

    void Step(double seconds = FRAME) {
        // The frame comes first, so that UiUpdate moves the coins by the time of this frame and
        // not of the one before.
        m_Runtime.Frame(seconds);
        m_Field->UiUpdate();
    }
    void StepFor(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / FRAME)); ++i) Step();
    }
    std::vector<int> LaunchedValues() const {
        std::vector<int> values;
        for (const auto& coin : m_Field->Coins()) values.push_back(coin->GetCoinValue());
        return values;
    }

    engine::Runtime m_Runtime;
    UiGetCoinEffectField* m_Field = nullptr;
    std::vector<int> m_Arrived;
    std::vector<int> m_FinishedWhenArrived;
    int m_Finished = 0;
};

TEST_F(CoinFlightTest, CoinsStandForUpToTenEachAndTheArrivalsAddUpToTheValue) {
    struct Row {
        int value;
        std::vector<int> coins;
    };
    for (const Row& row : std::vector<Row>{{10, {10}}, {11, {10, 1}}, {35, {10, 10, 10, 5}}, {1, {1}}}) {
        SCOPED_TRACE(row.value);
        // The field and the fixture serve all the rows, so the records of the previous row are
        // cleared.
        m_Arrived.clear();
        m_FinishedWhenArrived.clear();
        m_Finished = 0;
        m_Field->StartEffect(FROM, TO, row.value, [this] { ++m_Finished; });
        EXPECT_EQ(LaunchedValues(), row.coins);
        // Enough for the longest row: the fourth coin of 35 leaves at 0.06 s and needs about a
        // second.
        StepFor(1.5);
        EXPECT_EQ(m_Arrived, row.coins) << "arrived in launch order";
        EXPECT_EQ(m_Finished, 1) << "the completion runs once";
        EXPECT_EQ(m_FinishedWhenArrived, std::vector<int>(row.coins.size(), 0))
            << "after the last coin's value has been reported";
        EXPECT_EQ(m_Field->CoinsInFlight(), 0u);
    }
}

TEST_F(CoinFlightTest, NothingToPayStillCompletesOnTheNextUpdate) {
    for (int value : {0, -5}) {
        m_Finished = 0;
        m_Field->StartEffect(FROM, TO, value, [this] { ++m_Finished; });
        EXPECT_EQ(m_Field->CoinsInFlight(), 0u);
        // The completion must not run inside StartEffect, even when no coin is launched.
        EXPECT_EQ(m_Finished, 0);
        Step();
        EXPECT_EQ(m_Finished, 1) << value;
    }
    EXPECT_TRUE(m_Arrived.empty());
}

TEST_F(CoinFlightTest, CoinsLeaveTwoHundredthsApartAndKeepTheirSpeedWhileTheGameIsFrozen) {
    m_Runtime.GetTime().SetTimeScale(0);
    m_Field->StartEffect(FROM, TO, 35, [this] { ++m_Finished; });
    // Frames of 16 ms: the coins due at 0, 20, 40 and 60 ms come out in frames 1, 2, 3 and 4.
    std::vector<int> spreading;
    for (int frame = 0; frame < 4; ++frame) {
        m_Runtime.Frame(0.016);
        m_Field->UiUpdate();
        int count = 0;
        for (const auto& coin : m_Field->Coins()) count += coin->GetState() == E_GET_COIN_STATE::WAIT ? 0 : 1;
        spreading.push_back(count);
    }
    EXPECT_EQ(spreading, (std::vector<int>{1, 2, 3, 4}));
    // Adds up to 0.964 s with the four frames above, just short of the first landing. The next
    // 0.25 s reach 1.214 s, past the last coin, which left at 0.06 s.
    StepFor(0.9);
    EXPECT_TRUE(m_Arrived.empty()) << "a flight takes a second";
    StepFor(0.25);
    EXPECT_EQ(m_Arrived, (std::vector<int>{10, 10, 10, 5})) << "real time runs on at time scale 0";
    EXPECT_EQ(m_Finished, 1);
}

TEST_F(CoinFlightTest, ACoinScattersExactlyOneHundredUnitsBeforeItTurnsToTheTarget) {
    // Value 1 gives a single coin, so front() is the one to follow. The steps of 0.125 s are exact
    // in binary, so the half-second phases end on a known step.
    m_Field->StartEffect(FROM, TO, 1, nullptr);
    UiGetCoinEffect& coin = *m_Field->Coins().front();
    Vec2 landed;
    // The position is copied on landing because the coin is no longer in flight when it is
    // compared with the target.
    coin.m_OnFinishEffect.Add([&landed](UiGetCoinEffect& arrived) { landed = arrived.GetPosition(); });
    // The frame that ends the wait overshoots it by 0.125 s, which the scatter makes up first.
    Step(0.125);
    for (int i = 0; i < 4; ++i) Step(0.125);
    EXPECT_EQ(coin.GetState(), E_GET_COIN_STATE::SPREAD);
    Step(0.125);  // the scatter's half second is over
    EXPECT_EQ(coin.GetState(), E_GET_COIN_STATE::VACUUM);
    // In the frame that changes the state the coin still stands at the end of its scatter, so the
    // full distance can be measured here.
    EXPECT_NEAR((coin.GetPosition() - FROM).Length(), UiGetCoinEffect::SPREAD_RANGE, 1e-3f);
    EXPECT_NEAR((coin.GetPosition() - coin.GetSpreadPosition()).Length(), 0, 1e-3f);
    for (int i = 0; i < 3; ++i) Step(0.125);
    EXPECT_EQ(coin.GetState(), E_GET_COIN_STATE::VACUUM);
    Step(0.125);
    EXPECT_NEAR((landed - TO).Length(), 0, 1e-3f) << "lands on the target";
    EXPECT_EQ(m_Arrived, (std::vector<int>{1}));
}

TEST_F(CoinFlightTest, OverlappingFlightsCompleteTogetherWhenTheLastCoinLands) {
    int first = 0, second = 0;
    m_Field->StartEffect(FROM, TO, 20, [&first] { ++first; });
    StepFor(0.5);
    m_Field->StartEffect(FROM, TO, 5, [&second] { ++second; });
    // 1.25 s after the first launch its two coins have landed, but the second launch is only 0.75
    // s old. Completions wait until the field is empty, so neither has run.
    StepFor(0.75);
    EXPECT_EQ(m_Arrived, (std::vector<int>{10, 10}));
    EXPECT_EQ(first, 0) << "the later flight is still in the air";
    StepFor(0.5);
    EXPECT_EQ(m_Arrived, (std::vector<int>{10, 10, 5}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace keldra
