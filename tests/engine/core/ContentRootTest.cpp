/*
 * Checks which content folder is chosen when several are on offer, and the error when a named one
 * cannot be used. The first test hands the candidates straight to ChooseContentRoot; the second
 * builds a runtime without options and looks for a known scene.
 */
#include "engine/core/ContentRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "support/TempFolder.h"

namespace keldra::engine {
namespace {

TEST(ContentRootTest, CommandLineThenEnvironmentThenBesideTheProgramThenTheSourceTree) {
    // Four different folders, so that a pick from the wrong source gives a different path.
    keldra::testing::TempFolder named, environment, program, source;
    std::filesystem::create_directories(program / "content");
    const std::filesystem::path beside = program / "content";
    const std::filesystem::path noProgramContent = named / "nothing-here";
    struct Row {
        const char* name;
        // No value means the option was not given; an empty string is a value, and for the
        // environment an error.
        std::optional<std::string> commandLine;
        std::optional<std::string> environment;
        std::filesystem::path besideProgram;
        std::filesystem::path expected;  // empty: an error
        const char* error;
    };
    // A folder that was named but does not exist is an error, not a reason to try the next source:
    // both such rows also offer a good folder beside the program.
    const std::vector<Row> rows = {
        {"command line wins", named.Path().string(), environment.Path().string(), beside, named.Path(),
         nullptr},
        {"environment next", std::nullopt, environment.Path().string(), beside, environment.Path(), nullptr},
        {"installed beside the program", std::nullopt, std::nullopt, beside, beside, nullptr},
        {"source tree last", std::nullopt, std::nullopt, noProgramContent, source.Path(), nullptr},
        {"no program folder known", std::nullopt, std::nullopt, {}, source.Path(), nullptr},
        {"missing command-line folder",
         "/no/such/content",
         environment.Path().string(),
         beside,
         {},
         "--content-dir /no/such/content: no such content folder"},
        {"missing environment folder",
         std::nullopt,
         "/no/such/content",
         beside,
         {},
         "KELDRA_CONTENT_DIR /no/such/content: no such content folder"},
        {"empty environment value",
         std::nullopt,
         "",
         beside,
         {},
         "KELDRA_CONTENT_DIR is empty; it should name the content folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto chosen = ChooseContentRoot({row.commandLine, row.environment, row.besideProgram, source.Path()});
        // A null error marks the rows that must succeed.
        if (row.error == nullptr) {
            ASSERT_TRUE(chosen) << chosen.ErrorMessage();
            EXPECT_EQ(chosen.Value(), row.expected);
        } else {
            ASSERT_FALSE(chosen);
            EXPECT_EQ(chosen.ErrorMessage(), row.error);
        }
    }
}

TEST(ContentRootTest, ARuntimeWithoutAChoiceReadsTheTreesContent) {
    // The test program has no content folder beside it.
    Runtime runtime;
    EXPECT_TRUE(std::filesystem::exists(runtime.ContentRoot() / "scenes" / "Main.json"))
        << runtime.ContentRoot();
}

}  // namespace
}  // namespace keldra::engine
