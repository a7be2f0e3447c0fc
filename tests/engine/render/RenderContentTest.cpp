/*
 * Checks that render components can be described entirely in template JSON. One case parses a
 * garden with one child per component type, instantiates it into the runtime's scene and reads the
 * fields back from the live components. The other feeds in single mistakes and checks that the
 * parse error leads an author to the file, the object and the field. No display or RenderSystem is
 * created, so nothing is drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/render/RenderComponents.h"

namespace keldra::engine {
namespace {

// The runtime is a member and so is built before SetUp registers the component types. That order
// works because the types are needed only once a case calls ParseText.
class RenderContentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderComponents(); }
    Runtime m_Runtime;
};

TEST_F(RenderContentTest, EveryRenderComponentLoadsItsFieldsFromContent) {
    // Shows the JSON form of each kind of field: enums as upper-case names, colours as hex
    // strings, vectors as number lists, and a nested object for a material.
    auto parsed = m_Runtime.Templates().ParseText(R"({
        "name": "Garden",
        "children": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -12], "components": [{"type": "Camera", "fields": {
                "m_Orthographic": true, "m_OrthographicSize": 7, "m_ClearFlags": "SKY", "m_Depth": -1,
                "m_BackgroundColor": "#102030", "m_CullingMask": 3}}]},
            {"name": "Pot", "components": [{"type": "MeshRenderer", "fields": {
                "m_Mesh": "CYLINDER", "m_Size": [1, 2, 1], "m_Segments": 10, "m_SortingOrder": 2,
                "m_Material": {"colors": {"_Color": "#A0522D"}}}}]},
            {"name": "Bloom", "components": [{"type": "StarRenderer", "fields": {"m_PointCount": 7, "m_InnerRadius": 0.2}}]},
            {"name": "Stem", "components": [{"type": "CapsuleRenderer", "fields": {"m_Size": [0.2, 2]}}]},
            {"name": "Leaf", "components": [{"type": "PolygonRenderer", "fields": {"m_Points": [[0, 0], [1, 0], [0, 1]]}}]},
            {"name": "Glow", "components": [{"type": "SpriteRenderer", "fields": {
                "m_Source": "PROCEDURAL", "m_Procedural": "SOFT_DOT", "m_Size": [2, 2], "m_Lit": false}}]},
            {"name": "Sign", "components": [{"type": "TextMesh", "fields": {
                "m_Text": "Day 3", "m_FontSize": 0.4, "m_Alignment": "LEFT", "m_OutlineWidth": 0.05}}]},
            {"name": "Petals", "components": [{"type": "ParticleBurst", "fields": {
                "m_Count": 30, "m_Look": "QUAD", "m_Gravity": [0, -2, 0], "m_Lifetime": [0.5, 1.5], "m_Seed": 4}}]}
        ]})",
                                                  "garden/Garden.json");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& garden = Instantiate(m_Runtime.GetScene(), *parsed.Value());
    // The name must be one of the children in the JSON above, because the result of Find is
    // dereferenced at once. The explicit return type matters: without it the lambda would try to
    // return a GameObject by value.
    auto child = [&garden](const char* name) -> GameObject& {
        return garden.GetTransform().Find(name)->GetGameObject();
    };

    const Camera& camera = *child("Camera").GetComponent<Camera>();
    EXPECT_TRUE(camera.m_Orthographic);
    EXPECT_EQ(camera.m_ClearFlags, CameraClear::SKY);
    // A mask of 3 has the two lowest bits set.
    EXPECT_EQ(camera.m_CullingMask, 3);
    // Compares addresses, so Main has to return this very component. It is the only camera in the
    // scene and its object has the MainCamera tag.
    EXPECT_EQ(Camera::Main(m_Runtime.GetScene()), &camera);
    MeshRenderer& pot = *child("Pot").GetComponent<MeshRenderer>();
    EXPECT_EQ(pot.m_Mesh, MeshShape::CYLINDER);
    EXPECT_EQ(pot.m_SortingOrder, 2);
    // "#A0522D" splits into 160, 82 and 45, each divided by 255, and the missing alpha reads as 1.
    EXPECT_EQ(pot.GetSharedMaterial().GetColor(Material::COLOR),
              (Color{0xA0 / 255.0f, 0x52 / 255.0f, 0x2D / 255.0f, 1}));
    EXPECT_EQ(child("Bloom").GetComponent<StarRenderer>()->m_PointCount, 7);
    // Each inner pair of the list becomes one point.
    EXPECT_EQ(child("Leaf").GetComponent<PolygonRenderer>()->m_Points.size(), 3u);
    EXPECT_EQ(child("Glow").GetComponent<SpriteRenderer>()->m_Procedural, ProceduralShape::SOFT_DOT);
    EXPECT_EQ(child("Sign").GetComponent<TextMesh>()->m_Alignment, TextAlign::LEFT);
    EXPECT_EQ(child("Petals").GetComponent<ParticleBurst>()->m_Look, ParticleLook::QUAD);
}

TEST_F(RenderContentTest, MistakesNameTheFileTheObjectAndTheField) {
    // One row per kind of mistake: an unknown enum name, a misspelt field, text where a number
    // belongs, and a number where a material belongs.
    const struct {
        const char* json;
        const char* mentions;
    } rows[] = {
        {R"({"name": "Pot", "components": [{"type": "MeshRenderer", "fields": {"m_Mesh": "TEAPOT"}}]})",
         "TEAPOT"},
        {R"({"name": "Pot", "components": [{"type": "BoxRenderer", "fields": {"m_Sise": [1, 1]}}]})",
         "m_Sise"},
        {R"({"name": "Pot", "components": [{"type": "Camera", "fields": {"m_FieldOfView": "wide"}}]})",
         "m_FieldOfView"},
        {R"({"name": "Pot", "components": [{"type": "CircleRenderer", "fields": {"m_Material": 3}}]})",
         "m_Material"},
    };
    for (const auto& row : rows) {
        auto parsed = m_Runtime.Templates().ParseText(row.json, "stages/Broken.json");
        // Parsing itself must fail, so none of these objects reaches a scene.
        ASSERT_FALSE(parsed) << row.json;
        EXPECT_NE(parsed.ErrorMessage().find("stages/Broken.json"), std::string::npos)
            << parsed.ErrorMessage();
        // The search is case-sensitive, so the word TEAPOT in the first row cannot stand in for
        // the object's name.
        EXPECT_NE(parsed.ErrorMessage().find("Pot"), std::string::npos) << parsed.ErrorMessage();
        EXPECT_NE(parsed.ErrorMessage().find(row.mentions), std::string::npos) << parsed.ErrorMessage();
    }
}

}  // namespace
}  // namespace keldra::engine
