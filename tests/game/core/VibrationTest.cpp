/*
 * Checks, with a phone double that records vibrations, which durations reach the vibrator and
 * which calls must leave it untouched.
 */
#include <gtest/gtest.h>

#include "game/core/Vibration.h"
#include "support/PhoneDoubles.h"

namespace keldra {
namespace {

TEST(VibrationTest, HapticKindsMapToDurationsAndUnknownKindsDoNothing) {
    testing::ScopedPhoneDoubles phone;
    for (int kind : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) TovelVibe::HapticInvoke(kind);
    // Nine kinds go in and seven durations come out, so an unknown kind adds no entry, not even a
    // zero.
    EXPECT_EQ(phone.Vibrator().calls, (std::vector<int64_t>{3, 2, 30, 50, 40, 60, 80}));
}

TEST(VibrationTest, GameFeedbackNeverReachesTheVibratorOnThisPlatform) {
    testing::ScopedPhoneDoubles phone;
    for (int kind = 0; kind <= 6; ++kind) VibrationUtility::PlayVib(static_cast<VIB_TYPE>(kind));
    EXPECT_TRUE(phone.Vibrator().calls.empty());
    // Shows that the double does record, which gives the empty list above its meaning.
    VibrationUtility::PlayVibIOS(2);
    EXPECT_EQ(phone.Vibrator().calls, (std::vector<int64_t>{30}));
}

}  // namespace
}  // namespace keldra
