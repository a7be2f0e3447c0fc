/*
 * Compares easing curves with known values and checks the name table that goes with them. The
 * first test takes a list of interior points and adds four end points for each curve found in
 * EnumNames<Ease>::VALUES. The second ties that table to the enumeration, so the loop over it
 * cannot silently miss a curve. NameOf reads the same table to label failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Ease.h"

namespace keldra::engine {
namespace {

struct EaseRow {
    Ease ease;
    float t;
    float expected;
};

// Falls back to a fixed word, so a curve missing from the table still gives a readable failure
// message.
std::string NameOf(Ease ease) {
    for (const auto& [name, value] : EnumNames<Ease>::VALUES) {
        if (value == ease) return name;
    }
    return "unnamed";
}

// Worked points: IN_QUAD at 0.3 is 0.3 * 0.3 = 0.09, and OUT_QUAD mirrors it, 1 - 0.09 = 0.91 at
// 0.7. IN_OUT_QUAD at 0.3 is 2 * 0.09 = 0.18, and at 0.7 it is 1 - 0.18 = 0.82. Some BACK and
// ELASTIC rows lie below 0 or above 1, so Evaluate may clamp the time but not the result.
TEST(EaseTest, CurvesMatchReferenceValuesAndLandOnBothEnds) {
    // Interior values from the textbook formulas; 0.3 and 0.7 sit on both halves of the
    // in-out curves, 0.95 in the last hop of the bounces.
    std::vector<EaseRow> rows = {
        {Ease::LINEAR, 0.30f, 0.300000f},         {Ease::LINEAR, 0.70f, 0.700000f},
        {Ease::IN_SINE, 0.30f, 0.108993f},        {Ease::IN_SINE, 0.70f, 0.546010f},
        {Ease::OUT_SINE, 0.30f, 0.453990f},       {Ease::OUT_SINE, 0.70f, 0.891007f},
        {Ease::IN_OUT_SINE, 0.30f, 0.206107f},    {Ease::IN_OUT_SINE, 0.70f, 0.793893f},
        {Ease::IN_QUAD, 0.30f, 0.090000f},        {Ease::IN_QUAD, 0.70f, 0.490000f},
        {Ease::OUT_QUAD, 0.30f, 0.510000f},       {Ease::OUT_QUAD, 0.70f, 0.910000f},
        {Ease::IN_OUT_QUAD, 0.30f, 0.180000f},    {Ease::IN_OUT_QUAD, 0.70f, 0.820000f},
        {Ease::IN_CUBIC, 0.30f, 0.027000f},       {Ease::IN_CUBIC, 0.70f, 0.343000f},
        {Ease::OUT_CUBIC, 0.30f, 0.657000f},      {Ease::OUT_CUBIC, 0.70f, 0.973000f},
        {Ease::IN_OUT_CUBIC, 0.30f, 0.108000f},   {Ease::IN_OUT_CUBIC, 0.70f, 0.892000f},
        {Ease::IN_QUART, 0.30f, 0.008100f},       {Ease::IN_QUART, 0.70f, 0.240100f},
        {Ease::OUT_QUART, 0.30f, 0.759900f},      {Ease::OUT_QUART, 0.70f, 0.991900f},
        {Ease::IN_OUT_QUART, 0.30f, 0.064800f},   {Ease::IN_OUT_QUART, 0.70f, 0.935200f},
        {Ease::IN_QUINT, 0.30f, 0.002430f},       {Ease::IN_QUINT, 0.70f, 0.168070f},
        {Ease::OUT_QUINT, 0.30f, 0.831930f},      {Ease::OUT_QUINT, 0.70f, 0.997570f},
        {Ease::IN_OUT_QUINT, 0.30f, 0.038880f},   {Ease::IN_OUT_QUINT, 0.70f, 0.961120f},
        {Ease::IN_EXPO, 0.30f, 0.007812f},        {Ease::IN_EXPO, 0.70f, 0.125000f},
        {Ease::OUT_EXPO, 0.30f, 0.875000f},       {Ease::OUT_EXPO, 0.70f, 0.992188f},
        {Ease::IN_OUT_EXPO, 0.30f, 0.031250f},    {Ease::IN_OUT_EXPO, 0.70f, 0.968750f},
        {Ease::IN_CIRC, 0.30f, 0.046061f},        {Ease::IN_CIRC, 0.70f, 0.285857f},
        {Ease::OUT_CIRC, 0.30f, 0.714143f},       {Ease::OUT_CIRC, 0.70f, 0.953939f},
        {Ease::IN_OUT_CIRC, 0.30f, 0.100000f},    {Ease::IN_OUT_CIRC, 0.70f, 0.900000f},
        {Ease::IN_BACK, 0.30f, -0.080200f},       {Ease::IN_BACK, 0.70f, 0.092868f},
        {Ease::OUT_BACK, 0.30f, 0.907132f},       {Ease::OUT_BACK, 0.70f, 1.080200f},
        {Ease::IN_OUT_BACK, 0.30f, -0.078833f},   {Ease::IN_OUT_BACK, 0.70f, 1.078833f},
        {Ease::IN_ELASTIC, 0.30f, -0.003906f},    {Ease::IN_ELASTIC, 0.70f, 0.125000f},
        {Ease::OUT_ELASTIC, 0.30f, 0.875000f},    {Ease::OUT_ELASTIC, 0.70f, 1.003906f},
        {Ease::IN_OUT_ELASTIC, 0.30f, 0.023939f}, {Ease::IN_OUT_ELASTIC, 0.70f, 0.976061f},
        {Ease::IN_BOUNCE, 0.30f, 0.069375f},      {Ease::IN_BOUNCE, 0.70f, 0.319375f},
        {Ease::IN_BOUNCE, 0.95f, 0.981094f},      {Ease::OUT_BOUNCE, 0.30f, 0.680625f},
        {Ease::OUT_BOUNCE, 0.70f, 0.930625f},     {Ease::OUT_BOUNCE, 0.95f, 0.984531f},
        {Ease::IN_OUT_BOUNCE, 0.30f, 0.045000f},  {Ease::IN_OUT_BOUNCE, 0.70f, 0.955000f},
        {Ease::IN_OUT_BOUNCE, 0.95f, 0.994062f},
    };
    // Every curve starts and ends exactly, and times outside 0..1 are held at the ends.
    for (const auto& [name, ease] : EnumNames<Ease>::VALUES) {
        // The bare formula of IN_EXPO gives 2^-10, about 0.001, at time 0, so a curve like that
        // needs its ends handled apart to pass these rows.
        rows.push_back({ease, 0.0f, 0.0f});
        rows.push_back({ease, 1.0f, 1.0f});
        rows.push_back({ease, -0.5f, 0.0f});
        rows.push_back({ease, 2.0f, 1.0f});
    }
    for (const EaseRow& row : rows) {
        float actual = Evaluate(row.ease, row.t);
        // The ends are compared exactly, since a curve stopping at 0.999999 would leave a value
        // just short of its target. Interior points get a tolerance because the table is rounded
        // to six decimals: IN_EXPO at 0.3 is 0.0078125 but is listed as 0.007812.
        if (row.t <= 0 || row.t >= 1) {
            EXPECT_EQ(actual, row.expected) << NameOf(row.ease) << " at t=" << row.t;
        } else {
            EXPECT_NEAR(actual, row.expected, 2e-6f) << NameOf(row.ease) << " at t=" << row.t;
        }
    }
}

TEST(EaseTest, EveryEaseHasOneContentName) {
    // The enumeration ends with IN_OUT_BOUNCE; a curve added without a name could not be
    // written in content.
    constexpr int COUNT = static_cast<int>(Ease::IN_OUT_BOUNCE) + 1;
    // An ASSERT, because the loop below indexes up to COUNT - 1 and would read past the end of a
    // shorter table.
    ASSERT_EQ(std::size(EnumNames<Ease>::VALUES), static_cast<size_t>(COUNT));
    for (int i = 0; i < COUNT; ++i) {
        // Entry i must hold the value i. Together with the size check this gives each value from 0
        // to COUNT - 1 exactly one entry.
        EXPECT_EQ(static_cast<int>(EnumNames<Ease>::VALUES[i].second), i) << EnumNames<Ease>::VALUES[i].first;
    }
}

}  // namespace
}  // namespace keldra::engine
