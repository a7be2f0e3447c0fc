/*
 * Tests reading JSON content: parsing text or a file, typed reads of fields, and the errors that
 * name the file, the path inside it and what was expected. Parsing gives a document, its root
 * gives values, and a value carries its path along, so a failed read deep inside can still say
 * where it is. Most tests compare whole messages, since these are what a content author sees.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Json.h"
#include "support/TempFolder.h"

namespace keldra::engine {
namespace {

using keldra::testing::TempFolder;

TEST(JsonTest, TextThatCannotBeReadFailsWithTheFileAndNeverThrows) {
    struct Row {
        std::string text;
        std::string expected;  // the whole message
    };
    // Columns count from 1: the stray brace is the 13th character and the bad byte the 3rd. 1e400
    // is correct JSON but too large for a double, so it gets a message of its own, without a line
    // or column. The last row is one level over the nesting limit of 200.
    const Row rows[] = {
        {R"({"frame": 1,})",
         "f.json: not valid JSON (line 1, column 13: syntax error while parsing object key - "
         "unexpected '}'; expected string literal)"},
        {"",
         "f.json: not valid JSON (line 1, column 1: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal)"},
        {R"([{"frame": 1e400}])", "f.json: cannot be read (number overflow parsing '1e400')"},
        {R"({"x": -1e400})", "f.json: cannot be read (number overflow parsing '-1e400')"},
        {"[\"\xff\"]",
         "f.json: not valid JSON (line 1, column 3: syntax error while parsing value - invalid "
         "string: ill-formed UTF-8 byte; last read: '\"\xff')"},
        {std::string(201, '[') + std::string(201, ']'), "f.json: nested deeper than 200 lists and objects"},
    };
    for (const Row& row : rows) {
        auto parsed = ParseJson(row.text, "f.json");
        ASSERT_FALSE(parsed) << row.text;
        EXPECT_EQ(parsed.ErrorMessage(), row.expected);
    }
    // Brackets inside text do not nest, and the limit itself is allowed.
    EXPECT_TRUE(ParseJson("[\"" + std::string(500, '[') + "\\\"\"]", "f.json"));
    EXPECT_TRUE(ParseJson(std::string(200, '[') + std::string(200, ']'), "f.json"));
    // The text is 9 bytes long, one more than the limit passed here.
    EXPECT_EQ(ParseJson("[1, 2, 3]", "f.json", 8).ErrorMessage(),
              "f.json: too large (9 bytes; the limit is 8)");
}

TEST(JsonTest, TypedReadsNameTheFieldAndWhatWasExpected) {
    auto document = ParseJson(R"({"level": {"name": "Boss", "count": 3, "big": 5000000000, "huge": 1e300,
        "speed": 1.5, "on": true, "none": null, "steps": [1, 2], "kind": "ROUND"}})",
                              "content/stages/stage_012.json");
    ASSERT_TRUE(document) << document.ErrorMessage();
    // A value found under a key takes that key into its path, which is why the messages below
    // start with level/.
    JsonValue level = *document->Root().Find("level");
    // Dereferences what Find gives without a check, so the rows may only use keys that the
    // document has.
    auto field = [&](const char* key) { return *level.Find(key); };
    using Read = std::function<std::string(const JsonValue&)>;
    // The typed reads return different result types. Turning each into a text, "ok" or the error,
    // lets one table hold them all.
    auto message = [](const auto& result) { return result ? std::string("ok") : result.ErrorMessage(); };
    const std::string prefix = "content/stages/stage_012.json: level/";
    struct Row {
        const char* key;
        Read read;
        std::string expected;
    };
    // The same field is read in more than one way to find the edges. 5000000000 is above the
    // 32-bit limit of 2147483647 but fits in 64 bits; 1e300 fits a double but not a float, which
    // ends near 3.4e38. List(3, 3) asks for exactly three items and steps has two. An item read
    // from the list adds its index to the path, as in steps[1].
    const Row rows[] = {
        {"name", [&](const JsonValue& v) { return message(v.Text()); }, "ok"},
        {"count", [&](const JsonValue& v) { return message(v.Text()); },
         prefix + "count: expected text, got a whole number"},
        {"count", [&](const JsonValue& v) { return message(v.WholeNumber()); }, "ok"},
        {"speed", [&](const JsonValue& v) { return message(v.WholeNumber()); },
         prefix + "speed: expected a whole number, got a number"},
        {"big", [&](const JsonValue& v) { return message(v.WholeNumber()); },
         prefix + "big: number out of range for a 32-bit integer"},
        {"big", [&](const JsonValue& v) { return message(v.WholeNumber64()); }, "ok"},
        {"huge", [&](const JsonValue& v) { return message(v.Number()); }, "ok"},
        {"huge", [&](const JsonValue& v) { return message(v.Float()); },
         prefix + "huge: number out of range for a 32-bit float"},
        {"name", [&](const JsonValue& v) { return message(v.Number()); },
         prefix + "name: expected a number, got text"},
        {"none", [&](const JsonValue& v) { return message(v.Flag()); },
         prefix + "none: expected true or false, got null"},
        {"on", [&](const JsonValue& v) { return message(v.Flag()); }, "ok"},
        {"steps", [&](const JsonValue& v) { return message(v.List(3, 3)); },
         prefix + "steps: expected a list of 3, got a list of 2"},
        {"on", [&](const JsonValue& v) { return message(v.List()); },
         prefix + "on: expected a list, got true/false"},
        {"steps", [&](const JsonValue& v) { return message(v.List()->at(1).Text()); },
         prefix + "steps[1]: expected text, got a whole number"},
        {"kind",
         [&](const JsonValue& v) {
             return message(v.Choice(std::vector<std::string_view>{"ROUND", "FLAT"}));
         },
         "ok"},
        {"name",
         [&](const JsonValue& v) {
             return message(v.Choice(std::vector<std::string_view>{"ROUND", "FLAT"}));
         },
         prefix + "name: unknown value 'Boss' (expected one of ROUND, FLAT)"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.read(field(row.key)), row.expected) << row.key;

    // A missing field has no place of its own, so the error gives the object that lacks it.
    EXPECT_EQ(level.Required("goal").ErrorMessage(),
              "content/stages/stage_012.json: level: missing field 'goal'");
    // Find treats an absent key as an answer, not an error; Required is the call that reports it.
    EXPECT_FALSE(level.Find("goal"));
    EXPECT_FALSE(field("steps").Find("name")) << "a list has no members";
}

TEST(JsonTest, OptionalReadsKeepTheDefaultAndRefuseTheWrongKind) {
    auto document = ParseJson(R"({"count": 4, "speed": "fast"})", "f.json");
    ASSERT_TRUE(document);
    JsonValue root = document->Root();
    // The starting values differ from those in the file, so it shows whether a read wrote to the
    // variable.
    int count = 1;
    float speed = 2.5f;
    bool on = true;
    EXPECT_TRUE(root.Read("count", count));
    // A key that is absent counts as success and leaves the default in place.
    EXPECT_TRUE(root.Read("on", on));
    EXPECT_EQ(root.Read("speed", speed).ErrorMessage(), "f.json: speed: expected a number, got text");
    EXPECT_EQ(count, 4);
    // The failed read has not touched the variable either.
    EXPECT_EQ(speed, 2.5f);
    EXPECT_TRUE(on);
}

TEST(JsonTest, UnknownKeysAreNamedWithTheClosestKnownOne) {
    auto document = ParseJson(R"({"goalCont": 3})", "content/stages/stage_012.json");
    ASSERT_TRUE(document);
    // Changes the path used in messages, not the value: the keys checked below are still those of
    // the root.
    JsonValue goal = document->Root().WithPath("objects/Goal/components/Goal");
    EXPECT_EQ(
        goal.CheckKeys({"goalCount", "hitSound"}).ErrorMessage(),
        "content/stages/stage_012.json: objects/Goal/components/Goal: unknown field 'goalCont' (did you "
        "mean 'goalCount'?)");
    // The second argument is the word used for the key in the message. Neither known name is close
    // to 'goalCont', so there is no hint.
    EXPECT_EQ(goal.CheckKeys({"speed", "hitSound"}, "setting").ErrorMessage(),
              "content/stages/stage_012.json: objects/Goal/components/Goal: unknown setting 'goalCont'");
    EXPECT_TRUE(goal.CheckKeys({"goalCont"}));
    // An empty list of known keys refuses any key, and the root's own path is empty, so the
    // message goes straight from the file to the fault.
    EXPECT_EQ(document->Root().CheckKeys({}).ErrorMessage(),
              "content/stages/stage_012.json: unknown field 'goalCont'");
}

TEST(JsonTest, ClosestNameOnlyHintsAtCloseNames) {
    const std::vector<std::string> known = {"position", "rotation", "scale", "children"};
    // One letter left out is close enough, and so are two swapped letters, as in 'chidlren' below.
    // 'velocity' resembles nothing in the list and gives an empty name.
    EXPECT_EQ(ClosestName("positon", known), "position");
    EXPECT_EQ(ClosestName("scal", known), "scale");
    EXPECT_EQ(ClosestName("velocity", known), "");
    // The hint brings its own leading space, and is empty when nothing is close, so it can be
    // added to the end of a message without a check.
    EXPECT_EQ(DidYouMean("chidlren", known), " (did you mean 'children'?)");
    EXPECT_EQ(DidYouMean("zzz", known), "");
}

TEST(JsonTest, FilesAreRefusedOverTheLimitBeforeTheyAreRead) {
    TempFolder folder;
    // 102 bytes with the brackets, and valid JSON, so its size is the one thing to refuse.
    folder.Write("big.json", "[" + std::string(100, ' ') + "]");
    folder.Write("good.json", R"({"a": [1, 2]})");
    EXPECT_EQ(ReadJsonFile(folder / "big.json", "content/big.json", 64).ErrorMessage(),
              "content/big.json: too large (102 bytes; the limit is 64)");
    // The second argument is the name shown in messages; the real path in the temporary folder
    // does not appear.
    EXPECT_EQ(ReadJsonFile(folder / "missing.json", "content/missing.json").ErrorMessage(),
              "content/missing.json: no such file");
    auto good = ReadJsonFile(folder / "good.json");
    ASSERT_TRUE(good) << good.ErrorMessage();
    // Without a name for messages the document goes by the path itself, written with forward
    // slashes.
    EXPECT_EQ(good->File(), (folder / "good.json").generic_string());
    EXPECT_EQ(good->Root().Find("a")->Size(), 2u);
}

}  // namespace
}  // namespace keldra::engine
