/*
 * Checks that a stage solution written as JSON reads back with its strokes and hold ranges, and
 * that a malformed one is refused with a message naming the file and the entry. Both tests go
 * through Parse, which hands the text to the JSON parser and the resulting root to
 * StageSolution::ParseAsset.
 */
#include <gtest/gtest.h>

#include "game/stage/bench/StageSolution.h"

namespace keldra {
namespace {

// A syntax error and a broken solution rule come back through the same Result, so one check in the
// caller covers both.
engine::Result<StageSolution> Parse(const char* text) {
    auto document = engine::ParseJson(text, "content/stages/solutions/s1.json");
    if (!document) return document.GetError();
    return StageSolution::ParseAsset(document->Root(), {"s1", "content/stages/solutions/s1.json", nullptr});
}

TEST(StageSolutionTest, StrokesAndHoldsReadBack) {
    auto solution = Parse(R"({"strokes": [{"frame": 40, "from": [-2, 1], "to": [1, 3.5], "frames": 12}],
                              "holds": [{"from": 10, "to": 200}, {"from": 300, "to": 310}]})");
    ASSERT_TRUE(solution) << solution.ErrorMessage();
    ASSERT_EQ(solution->strokes.size(), 1u);
    EXPECT_EQ(solution->strokes[0].to, (engine::Vec2{1, 3.5f}));
    EXPECT_TRUE(solution->IsHeldAt(10));
    EXPECT_FALSE(solution->IsHeldAt(200)) << "the end frame is not held";
    EXPECT_TRUE(solution->IsHeldAt(305));
    // The stroke starts at frame 40 and takes 12 frames, so the last frame comes from the second
    // hold's end instead.
    EXPECT_EQ(solution->LastFrame(), 310);
}

TEST(StageSolutionTest, MistakesNameTheFileAndTheEntry) {
    struct Row {
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {R"({"strokes": [{"frame": 1, "from": [0, 0]}]})",
         "strokes[0]: needs \"frame\", \"from\" and \"to\""},
        {R"({"strokes": [{"frame": -1, "from": [0, 0], "to": [1, 1]}]})",
         "strokes[0]/frame: expected a frame number"},
        {R"({"strokes": [{"frame": 1, "from": [0], "to": [1, 1]}]})",
         "strokes[0]/from: expected a world point"},
        {R"({"strokes": [{"frame": 1, "from": [0, 0], "to": [1, 1], "speed": 2}]})",
         "strokes[0]: unknown key 'speed'"},
        {R"({"holds": [{"from": 20, "to": 10}]})", "holds[0]: \"to\" must come after \"from\""},
        {R"({"hold": []})", "unknown key 'hold'"},
    };
    for (const Row& row : rows) {
        auto solution = Parse(row.text);
        ASSERT_FALSE(solution) << row.text;
        EXPECT_NE(solution.ErrorMessage().find(row.message), std::string::npos) << solution.ErrorMessage();
        // rfind from position 0 can match just at the start, so the path must open the message.
        EXPECT_EQ(solution.ErrorMessage().rfind("content/stages/solutions/s1.json", 0), 0u);
    }
}

}  // namespace
}  // namespace keldra
