/*
 * Feeds small JSON texts to TagsAndLayers and checks either the names it then knows or the exact
 * error text. The local Load helper joins parsing and loading, so that both kinds of failure come
 * back as one Status.
 */
#include "engine/core/TagsAndLayers.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"

namespace keldra::engine {

namespace {
// The path is a label for the text and appears at the front of the error messages.
Status Load(TagsAndLayers& names, const char* text) {
    auto document = ParseJson(text, "content/project.json");
    if (!document) return document.GetError();
    return names.Load(document->Root());
}
}  // namespace

TEST(TagsAndLayersTest, ProjectNamesAddToTheBuiltInOnes) {
    TagsAndLayers names;
    ASSERT_TRUE(Load(names, R"({"tags": ["GameController"], "layers": {"8": "Drawable", "31": "Last"}})"));
    // Player, and UI at index 5 below, are not in the JSON, so loading adds to the built-in names
    // and does not replace them.
    EXPECT_TRUE(names.HasTag("Player"));
    EXPECT_TRUE(names.HasTag("GameController"));
    EXPECT_EQ(names.LayerIndex("Drawable"), 8);
    EXPECT_EQ(names.LayerIndex("Last"), 31);
    EXPECT_EQ(names.LayerIndex("UI"), 5);
}

TEST(TagsAndLayersTest, BadProjectFileNamesTheFileAndTheField) {
    struct Row {
        const char* text;
        const char* message;
    };
    // The index rows sit around the valid range: 31 loads in the test above while 32 fails.
    // Trailing characters, as in '8x', are refused and not cut off.
    const Row rows[] = {
        {R"({"tag": []})", "content/project.json: unknown setting 'tag' (did you mean 'tags'?)"},
        {R"({"tags": "Goal"})", "content/project.json: tags: expected a list, got text"},
        {R"({"tags": ["Goal", 3]})", "content/project.json: tags[1]: expected text, got a whole number"},
        {R"({"layers": ["Drawable"]})",
         "content/project.json: layers: expected an object of index to name, got a list"},
        {R"({"layers": {"32": "Beyond"}})", "content/project.json: layers: '32' is not a layer index 0..31"},
        {R"({"layers": {"8x": "Drawable"}})",
         "content/project.json: layers: '8x' is not a layer index 0..31"},
        {R"({"layers": {"-1": "Drawable"}})",
         "content/project.json: layers: '-1' is not a layer index 0..31"},
        {R"({"layers": {"8": true}})", "content/project.json: layers/8: expected text, got true/false"},
        {R"([])", "content/project.json: expected an object, got a list"},
    };
    for (const Row& row : rows) {
        // A fresh object for each row keeps one row's names from affecting the next.
        TagsAndLayers names;
        Status status = Load(names, row.text);
        ASSERT_FALSE(status) << row.text;
        EXPECT_EQ(status.ErrorMessage(), row.message);
    }
}

}  // namespace keldra::engine
