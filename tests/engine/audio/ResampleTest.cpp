/*
 * Checks resampling on plain sample vectors, with no mixer or device. One test compares output
 * length and content with a known ramp, the other checks how a requested pitch is limited and
 * rounded before it is played.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Resample.h"

namespace keldra::engine {
namespace {

TEST(ResampleTest, PitchChangesLengthAndKeepsTheShape) {
    struct Row {
        double pitch;
        size_t frames;  // out of 100
    };
    // The length is 100 / pitch rounded to the nearest frame, but at least one: 66.67 gives 67 and
    // 0.1 gives 1.
    const Row rows[] = {{1.0, 100}, {2.0, 50}, {0.5, 200}, {4.0, 25}, {1.5, 67}, {1000.0, 1}};
    // Left a rising ramp, right a constant: channels must stay apart.
    std::vector<int16_t> input;
    for (int frame = 0; frame < 100; ++frame) {
        input.push_back(static_cast<int16_t>(frame * 100));
        input.push_back(-500);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE("pitch " + std::to_string(row.pitch));
        std::vector<int16_t> output = ResampleForPitch(input, 2, row.pitch);
        ASSERT_EQ(output.size(), row.frames * 2);
        // The step follows the rounded length, so 67 frames advance by 1.4925, not 1.5. At pitch
        // 0.5 the last position, 99.5, is held at the final input frame, 99.
        double step = 100.0 / static_cast<double>(row.frames);
        for (size_t frame = 0; frame < row.frames; ++frame) {
            EXPECT_NEAR(output[frame * 2], std::min(frame * step, 99.0) * 100, 1.0) << "frame " << frame;
            EXPECT_EQ(output[frame * 2 + 1], -500);
        }
    }
    EXPECT_TRUE(ResampleForPitch({}, 2, 2.0).empty());
    EXPECT_TRUE(ResampleForPitch(input, 0, 2.0).empty());
}

TEST(ResampleTest, PlayablePitchIsClampedAndRoundedToATenthOfASemitone) {
    struct Row {
        float requested;
        float played;
    };
    const Row rows[] = {{1.0f, 1.0f},        {2.0f, 2.0f},       {0.5f, 0.5f},   {0.01f, MIN_PITCH},
                        {100.0f, MAX_PITCH}, {-3.0f, MIN_PITCH}, {1.0003f, 1.0f}};
    for (const Row& row : rows) EXPECT_FLOAT_EQ(PlayablePitch(row.requested), row.played) << row.requested;
    // Pitches closer than a tenth of a semitone share one resampled copy.
    EXPECT_FLOAT_EQ(PlayablePitch(1.2f), PlayablePitch(1.2015f));
    // In tenths of a semitone 1.2 is 31.6 and 1.2015 is 31.8, both rounding to 32, while 1.21 is
    // 33.
    EXPECT_NE(PlayablePitch(1.2f), PlayablePitch(1.21f));
}

}  // namespace
}  // namespace keldra::engine
