/*
 * Pins down how ParseOptions turns a list of arguments into options or an error message, and that
 * Usage mentions the options. The argument lists leave out the program name. A parse gives a
 * result that is tested before use: the options are read only on success and ErrorMessage explains
 * a failure.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keldra::app {
namespace {

TEST(OptionsTest, NoArgumentsOpensTheMainSceneInAWindow) {
    auto options = ParseOptions({});
    ASSERT_TRUE(options) << options.ErrorMessage();
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->scene, "Main");
    // Neither -1 here nor 0 for the stage can be typed in, as both are refused as arguments, so
    // these values mean the option was not given.
    EXPECT_EQ(options->frames, -1);
    EXPECT_EQ(options->stage, 0);
    EXPECT_FALSE(options->contentDir);
    EXPECT_FALSE(options->dataDir);
}

TEST(OptionsTest, EachOptionSetsItsValue) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, so parsing through a signed or
    // floating type would fail here. `--solution` is accepted because `--stage` is present.
    auto options =
        ParseOptions({"--headless", "--frames", "12", "--seed", "18446744073709551615", "--data-dir", "saves",
                      "--content-dir", "assets", "--stage", "7", "--solution", "--input", "taps.json",
                      "--screenshot", "shot.png", "--renderer", "software", "--dump-settings"});
    ASSERT_TRUE(options) << options.ErrorMessage();
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 12);
    EXPECT_EQ(options->seed, 18446744073709551615ull);
    EXPECT_EQ(options->dataDir, "saves");
    EXPECT_EQ(options->contentDir, "assets");
    EXPECT_EQ(options->stage, 7);
    EXPECT_EQ(options->scene, "StageBench") << "--stage opens the stage bench";
    EXPECT_TRUE(options->solution);
    EXPECT_EQ(options->inputScript, "taps.json");
    EXPECT_EQ(options->screenshot, "shot.png");
    EXPECT_EQ(options->renderer, "software");
    EXPECT_TRUE(options->dumpSettings);
}

TEST(OptionsTest, AdvertSettingsAndDeveloperToolsAreOffUnlessAsked) {
    auto plain = ParseOptions({});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->ads);
    EXPECT_FALSE(plain->debugTools);
    auto asked = ParseOptions({"--ads", "fill=0.5,fail=show", "--debug-tools"});
    ASSERT_TRUE(asked) << asked.ErrorMessage();
    // The advert settings are kept as the text that was given, not split into their parts.
    EXPECT_EQ(asked->ads, "fill=0.5,fail=show");
    EXPECT_TRUE(asked->debugTools);
}

// Order matters: `--stage 3` first sets the scene to StageBench, then `--scene` replaces it while
// the stage number stays 3.
TEST(OptionsTest, ALaterSceneOverridesTheStageBench) {
    auto options = ParseOptions({"--stage", "3", "--scene", "Main"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->scene, "Main");
    EXPECT_EQ(options->stage, 3);
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
    struct Row {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Each message is only a fragment to be found in the full error. A number must use up its
    // whole argument, so "12x" fails, and an empty folder name is refused like a missing one. A
    // bare word such as "headless" is an unknown option, as there are no positional arguments.
    const std::vector<Row> rows = {
        {{"--frames"}, "--frames needs"},
        {{"--frames", "-1"}, "--frames needs"},
        {{"--frames", "12x"}, "--frames needs"},
        {{"--seed", "-3"}, "--seed needs"},
        {{"--seed"}, "--seed needs"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--content-dir"}, "--content-dir needs a folder"},
        {{"--content-dir", ""}, "--content-dir needs a folder"},
        {{"--scene"}, "--scene needs"},
        {{"--stage", "0"}, "--stage needs a level number"},
        {{"--stage", "two"}, "--stage needs a level number"},
        {{"--input"}, "--input needs"},
        {{"--screenshot"}, "--screenshot needs"},
        {{"--renderer", "vulkan"}, "--renderer takes software or gpu"},
        {{"--solution"}, "--solution goes with --stage N"},
        {{"--ads"}, "--ads needs settings"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"headless"}, "unknown option 'headless'"},
    };
    for (const Row& row : rows) {
        std::string line;
        // Brackets make an empty argument visible in the trace, as in "[--data-dir] [] ".
        for (const std::string& argument : row.arguments) line += "[" + argument + "] ";
        SCOPED_TRACE(line);
        auto options = ParseOptions(row.arguments);
        // A row that parses by mistake ends the whole test here, since there would be no error
        // message to read.
        ASSERT_FALSE(options);
        EXPECT_NE(options.ErrorMessage().find(row.message), std::string::npos) << options.ErrorMessage();
    }
}

TEST(OptionsTest, UsageNamesEveryOption) {
    const std::string usage = Usage();
    // The list is written by hand and includes the two environment variables, so a new option is
    // covered once its name is added here.
    for (const char* option :
         {"--headless", "--frames", "--seed", "--data-dir", "--content-dir", "KELDRA_CONTENT_DIR",
          "--dump-settings", "--scene", "--stage", "--solution", "--input", "--screenshot", "--renderer",
          "--ads", "KELDRA_ADS", "--debug-tools"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace keldra::app
