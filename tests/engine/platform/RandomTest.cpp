#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/platform/Random.h"

namespace keldra::engine {
namespace {

// These numbers are what every device must draw for seed 12345. They were checked against a
// separate implementation of the same generator; a change here breaks stored replays.
TEST(RandomTest, FixedSeedGivesPinnedSequence) {
    Random raw(12345);
    const std::array<uint32_t, 4> expectedRaw = {0x89f4befdu, 0x94e95a78u, 0x7a8293bcu, 0xf0f3ccf8u};
    for (const uint32_t expected : expectedRaw) EXPECT_EQ(raw.NextUInt32(), expected);

    Random dice(12345);
    for (const int32_t expected : {53, 58, 47, 94, 29, 11}) EXPECT_EQ(dice.Range(0, 100), expected);

    Random wide(12345);
    for (const int32_t expected : {616672334, 745057070, 435664844}) {
        EXPECT_EQ(wide.Range(-1000000000, 2000000000), expected);
    }

    Random nonNegative(12345);
    for (const int32_t expected : {1157259133, 1249160507, 1027688925}) {
        EXPECT_EQ(nonNegative.NextNonNegativeInt32(), expected);
    }

    Random unit(12345);
    for (const uint32_t step : {9041086u, 9759066u, 8028819u}) {
        EXPECT_EQ(unit.Value(), static_cast<float>(step) / 16777215.0f);
    }

    EXPECT_EQ(Random(0).NextUInt32(), 0xdec9045du);
}

TEST(RandomTest, ReseedingRestartsTheSequenceAndSeedsDiffer) {
    Random first(7);
    std::vector<uint32_t> drawn;
    for (int index = 0; index < 8; ++index) drawn.push_back(first.NextUInt32());
    first.Seed(7);
    for (const uint32_t value : drawn) EXPECT_EQ(first.NextUInt32(), value);

    Random other(8);
    int same = 0;
    for (const uint32_t value : drawn) same += other.NextUInt32() == value ? 1 : 0;
    EXPECT_LT(same, 2);
}

TEST(RandomTest, IntegerRangeReturnsMinWhenEmptyOrReversed) {
    constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
    constexpr int32_t HIGHEST = std::numeric_limits<int32_t>::max();
    const std::array<std::array<int32_t, 2>, 4> empty = {{{5, 5}, {5, 4}, {HIGHEST, LOWEST}, {0, -1}}};
    Random random(1);
    for (const auto& [min, max] : empty) EXPECT_EQ(random.Range(min, max), min) << min << ".." << max;
}

TEST(RandomTest, IntegerRangeCoversEveryValueEvenlyAndNeverTheMax) {
    struct Case {
        int32_t min;
        int32_t max;
    };
    for (const Case range : {Case{0, 10}, Case{-3, 4}, Case{1, 2}}) {
        SCOPED_TRACE(std::to_string(range.min) + ".." + std::to_string(range.max));
        Random random(99);
        const auto span = static_cast<size_t>(range.max - range.min);
        std::vector<int> counts(span, 0);
        constexpr int DRAWS = 100000;
        for (int index = 0; index < DRAWS; ++index) {
            const int32_t value = random.Range(range.min, range.max);
            ASSERT_GE(value, range.min);
            ASSERT_LT(value, range.max);
            ++counts[static_cast<size_t>(value - range.min)];
        }
        // Chi-square against an even spread; 35 is far beyond chance for up to 9 degrees of freedom.
        const double expected = static_cast<double>(DRAWS) / static_cast<double>(span);
        double chiSquare = 0;
        for (const int count : counts) chiSquare += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chiSquare, 35.0);
    }

    Random random(3);
    constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
    constexpr int32_t HIGHEST = std::numeric_limits<int32_t>::max();
    bool sawNegative = false;
    bool sawPositive = false;
    for (int index = 0; index < 1000; ++index) {
        const int32_t value = random.Range(LOWEST, HIGHEST);
        ASSERT_NE(value, HIGHEST);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

// Each float draw picks one of 2^24 steps, so a typical seed needs tens of millions of draws to hit
// both ends. Seed 621 hits both within its first 400 000 draws, which keeps the test quick.
TEST(RandomTest, FloatRangesReachBothEndsAndStayInside) {
    struct Case {
        float min;
        float max;
    };
    // For these pairs min + (max - min) does not round back to max (-0.1 + 0.3 gives 0.200000018).
    for (const Case range : {Case{0.0f, 1.0f}, Case{-0.1f, 0.2f}, Case{0.3f, 0.1f}}) {
        SCOPED_TRACE(std::to_string(range.min) + ".." + std::to_string(range.max));
        const float low = std::min(range.min, range.max);
        const float high = std::max(range.min, range.max);
        Random random(621);
        bool sawMin = false;
        bool sawMax = false;
        for (int64_t draw = 0; draw < (int64_t{1} << 28) && !(sawMin && sawMax); ++draw) {
            const float value =
                range.min == 0.0f && range.max == 1.0f ? random.Value() : random.Range(range.min, range.max);
            if (value < low || value > high) FAIL() << "outside: " << value;
            sawMin |= value == range.min;
            sawMax |= value == range.max;
        }
        EXPECT_TRUE(sawMin);
        EXPECT_TRUE(sawMax);
    }
}

TEST(RandomTest, NonNegativeInt32StaysBelowInt32Max) {
    Random random(5);
    int32_t highest = 0;
    for (int index = 0; index < 100000; ++index) {
        const int32_t value = random.NextNonNegativeInt32();
        ASSERT_GE(value, 0);
        ASSERT_LT(value, Random::NON_NEGATIVE_INT32_LIMIT);
        highest = std::max(highest, value);
    }
    // The top bit of the 31 is in use, so the range was not cut to a smaller power of two.
    EXPECT_GT(highest, 1 << 30);
}

TEST(RandomTest, SharedGeneratorIsOneObjectAndCanBeReseeded) {
    EXPECT_EQ(&SharedRandom(), &SharedRandom());
    SharedRandom().Seed(12345);
    Random same(12345);
    for (int index = 0; index < 5; ++index) EXPECT_EQ(SharedRandom().Range(0, 100), same.Range(0, 100));
}

}  // namespace
}  // namespace keldra::engine
