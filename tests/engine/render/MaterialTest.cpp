/*
 * Exercises the path from material JSON to the values a renderer reads, both for files under
 * materials/ and for materials written inline in a template. The file cases write text into a
 * temporary content folder and load it through MaterialLibrary by bare name. The inline cases
 * parse a template and look at the BoxRenderer it yields, or at the error. The last case reaches
 * the loader through a component and checks the fallback and its log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderComponents.h"
#include "support/TempFolder.h"

namespace keldra::engine {
namespace {

// A content folder of its own, with the files each case writes.
class MaterialTest : public ::testing::Test {
protected:
    // Registration has to come before a case parses a template, because the JSON refers to
    // components by type name. The materials folder is made here since std::ofstream does not
    // create missing parent folders.
    void SetUp() override {
        RegisterRenderComponents();
        m_Root = m_Folder.Path();
        std::filesystem::create_directories(m_Root / "materials");
    }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // text is on disk before the next Load.
    void Write(const std::string& relativePath, const std::string& text) {
        std::ofstream(m_Root / relativePath) << text;
    }

    keldra::testing::TempFolder m_Folder;
    std::filesystem::path m_Root;
};

// Covers the accepted colour forms. In "#FF8000" the middle pair 0x80 is 128, giving 128/255, and
// the absent alpha becomes 1, as it does for a list of three numbers. With eight digits the last
// pair is the alpha.
TEST_F(MaterialTest, LibraryLoadsColoursAndTextureTilingOnceByName) {
    Write("materials/planks.json", R"({
        "colors": {"_Color": "#FF8000", "_HColor": [1, 1, 0.5], "_SColor": "#20304080"},
        "textures": {"_MainTex": {"file": "textures/planks.png", "scale": [3, 0.5], "offset": [0.25, 0]}}})");
    MaterialLibrary library(m_Root);
    auto loaded = library.Load("planks");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const Material& material = *loaded.Value();
    EXPECT_EQ(material.GetColor(Material::COLOR), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(material.GetColor(Material::HIGHLIGHT_COLOR), (Color{1, 1, 0.5f, 1}));
    EXPECT_NEAR(material.GetColor(Material::SHADOW_COLOR).a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(material.GetTexturePath(Material::MAIN_TEXTURE), "textures/planks.png");
    EXPECT_EQ(material.GetTextureScale(Material::MAIN_TEXTURE), (Vec2{3, 0.5f}));
    EXPECT_EQ(material.GetTextureOffset(Material::MAIN_TEXTURE), (Vec2{0.25f, 0}));
    // The first result is still held here, so equality means the same asset and not a new one at a
    // reused address.
    EXPECT_EQ(library.Load("planks").Value(), loaded.Value()) << "one shared asset per name";
}

TEST_F(MaterialTest, BadMaterialFilesNameTheFileAndTheKey) {
    const struct {
        // Doubles as the file name, and is different in each row so that no row meets a result
        // loaded for another.
        const char* name;
        const char* text;
        const char* mentions;
    } rows[] = {
        {"missing", nullptr, "content/materials/missing.json"},
        {"broken", "{\"colors\": ", "not valid JSON"},
        {"badcolour", R"({"colors": {"_Color": "orange"}})", "colors/_Color"},
        {"badtexture", R"({"textures": {"_MainTex": {"file": "a.png", "tile": [1, 1]}}})",
         "textures/_MainTex: unknown key 'tile'"},
        {"badscale", R"({"textures": {"_MainTex": {"file": "a.png", "scale": [1]}}})",
         "textures/_MainTex/scale: expected a list of 2 numbers"},
        {"typo", R"({"colours": {}})", "unknown key 'colours' (did you mean 'colors'?)"},
    };
    MaterialLibrary library(m_Root);
    for (const auto& row : rows) {
        // A null text leaves the file unwritten, which is how the "missing" row gets its error.
        if (row.text != nullptr) Write(std::string("materials/") + row.name + ".json", row.text);
        auto loaded = library.Load(row.name);
        ASSERT_FALSE(loaded) << row.name;
        EXPECT_NE(loaded.ErrorMessage().find(row.mentions), std::string::npos) << loaded.ErrorMessage();
        EXPECT_NE(loaded.ErrorMessage().find(std::string("materials/") + row.name + ".json"),
                  std::string::npos)
            << loaded.ErrorMessage();
    }
}

TEST_F(MaterialTest, InlineMaterialIsSharedByEveryInstanceOfItsTemplate) {
    Runtime runtime;
    // The second argument is only a label here: the text is given directly, and no prefabs folder
    // is created.
    auto parsed = runtime.Templates().ParseText(R"({
        "name": "Crate",
        "components": [{"type": "BoxRenderer", "fields": {
            "m_Size": [2, 1],
            "m_Material": {"colors": {"_Color": "#00FF00"}}}}]})",
                                                "prefabs/Crate.json");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    auto& first = *Instantiate(runtime.GetScene(), *parsed.Value()).GetComponent<BoxRenderer>();
    auto& second = *Instantiate(runtime.GetScene(), *parsed.Value()).GetComponent<BoxRenderer>();
    EXPECT_EQ(first.m_Size, (Vec2{2, 1}));
    // Compares addresses, so two equal copies of the material would fail.
    EXPECT_EQ(&first.GetSharedMaterial(), &second.GetSharedMaterial());
    EXPECT_EQ(first.GetSharedMaterial().GetColor(Material::COLOR), (Color{0, 1, 0, 1}));
}

TEST_F(MaterialTest, BadInlineMaterialStopsTheTemplateWithFileObjectAndField) {
    Runtime runtime;
    auto parsed = runtime.Templates().ParseText(R"({
        "name": "Crate",
        "components": [{"type": "BoxRenderer", "fields": {"m_Material": {"colors": {"_Color": 7}}}}]})",
                                                "prefabs/Crate.json");
    // The number 7 is neither a hex string nor a list. The mistake has to surface while parsing,
    // before any instance exists.
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.ErrorMessage().find("prefabs/Crate.json"), std::string::npos) << parsed.ErrorMessage();
    EXPECT_NE(parsed.ErrorMessage().find("m_Material"), std::string::npos) << parsed.ErrorMessage();
    EXPECT_NE(parsed.ErrorMessage().find("colors/_Color"), std::string::npos) << parsed.ErrorMessage();
}

TEST_F(MaterialTest, NamedMaterialThatDoesNotLoadFallsBackAndSaysWhy) {
    OffscreenOptions options;
    options.width = 9;
    options.height = 16;
    auto display = OffscreenDisplay::Create(options);  // before the runtime, so it outlives it
    ASSERT_TRUE(display);
    Runtime runtime(RuntimeOptions{m_Root});
    runtime.AddSystem(std::make_unique<RenderSystem>(*display.Value(), m_Root));
    BoxRenderer& box = runtime.GetScene().CreateObject("Crate").AddComponent<BoxRenderer>();
    box.m_Material.name = "nowhere";
    // Capture starts before GetSharedMaterial because that call is expected to try the load and
    // log the failure.
    ScopedLogCapture log;
    EXPECT_EQ(box.GetSharedMaterial().GetColor(Material::COLOR), Color::White());
    EXPECT_TRUE(log.Contains("content/materials/nowhere.json"));
    EXPECT_TRUE(log.Contains("Crate"));
}

}  // namespace
}  // namespace keldra::engine
