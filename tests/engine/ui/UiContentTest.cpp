/*
 * Builds UI objects from JSON text and checks that field values arrive in the components. The good
 * case goes the whole way: ParseText makes a template, Instantiate turns it into objects in the
 * scene, and Draw shows that they can be painted. The bad case ends at parsing, where the error
 * message has to lead an author to the mistake.
 */
#include "engine/core/Template.h"
#include "tests/engine/ui/UiFixture.h"

namespace keldra::engine {
namespace {

using keldra::testing::UiFixture;

// No canvas is made here, because the template brings its own as the root object.
class UiContentTest : public UiFixture {};

TEST_F(UiContentTest, UiTreeLoadsFromContentWithItsFields) {
    auto parsed = m_Runtime.Templates().ParseText(R"({
        "name": "Hud",
        "components": [{"type": "Canvas", "fields": {"m_SortOrder": 2}}],
        "children": [
          {"name": "List", "components": [
             {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1],
                                                  "m_SizeDelta": [-100, -100]}},
             {"type": "ScrollRect", "fields": {"m_Content": "List/Items", "m_Horizontal": true,
                                               "m_MovementType": "CLAMPED"}}],
           "children": [{"name": "Items", "components": [{"type": "RectTransform"}]}]},
          {"name": "Play", "components": [
             {"type": "RectTransform", "fields": {"m_AnchoredPosition": [0, -700], "m_SizeDelta": [300, 120]}},
             {"type": "Image", "fields": {"m_Color": "#FF8000", "m_FillMethod": "RADIAL_360",
                                          "m_FillOrigin": "TOP", "m_FillAmount": 0.5}},
             {"type": "Button", "fields": {"m_Interactable": false}}],
           "children": [{"name": "Label", "components": [
             {"type": "Text", "fields": {"m_Text": "Play", "m_FontSize": 64, "m_Alignment": "MIDDLE_CENTER",
                                         "m_BestFit": true}}]}]}
        ]})",
                                                  "test/Hud.json");
    // The template is dereferenced on the next line, so a failed parse has to end the test here
    // and show its message.
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& hud = Instantiate(GetScene(), *parsed.Value());

    EXPECT_EQ(hud.GetComponent<Canvas>()->m_SortOrder, 2);
    auto* scroll = hud.GetTransform().Find("List")->GetGameObject().GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The reference was written as the path "List/Items", which starts below the root object and
    // not at the ScrollRect that holds it.
    EXPECT_EQ(scroll->m_Content.Get(),
              RectTransform::Find(hud.GetTransform().Find("List/Items")->GetGameObject()));
    EXPECT_EQ(scroll->m_MovementType, ScrollMovement::CLAMPED);
    // Anchors at 0 and 1 stretch the rect over the canvas, and the size delta is added to that:
    // 1080 - 100 = 980 and 1920 - 100 = 1820.
    EXPECT_EQ(RectTransform::Find(hud.GetTransform().Find("List")->GetGameObject())->Size(),
              (Vec2{980, 1820}));

    GameObject& play = hud.GetTransform().Find("Play")->GetGameObject();
    const Image& image = *play.GetComponent<Image>();
    EXPECT_EQ(image.m_FillMethod, FillMethod::RADIAL_360);
    EXPECT_EQ(image.m_FillOrigin, FillOrigin::TOP);
    // Hex 80 is 128, so green is 128 / 255. A colour written without an alpha part is opaque.
    EXPECT_EQ(image.m_Color, (Color{1, 128.0f / 255.0f, 0, 1}));
    EXPECT_FALSE(play.GetComponent<Button>()->m_Interactable);
    const Text& label = *hud.GetTransform().Find("Play/Label")->GetGameObject().GetComponent<Text>();
    EXPECT_EQ(label.m_Alignment, TextAnchor::MIDDLE_CENTER);
    EXPECT_TRUE(label.m_BestFit);

    Draw();
    EXPECT_EQ(m_Painter.m_Texts.size(), 1u);
    // Only the Play image yields triangles; the list has no graphic of its own.
    EXPECT_EQ(m_Painter.m_Triangles.size(), 1u);
}

TEST_F(UiContentTest, BadUiFieldNamesTheFileObjectAndField) {
    auto parsed = m_Runtime.Templates().ParseText(R"({
        "name": "Hud", "components": [{"type": "Canvas"}],
        "children": [{"name": "Bar", "components": [{"type": "Image", "fields": {"m_FillMethod": "DIAGONAL"}}]}]})",
                                                  "test/Hud.json");
    // An unknown enum name makes the whole parse fail, so the mistake shows before an object is
    // created.
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.ErrorMessage().find("test/Hud.json"), std::string::npos) << parsed.ErrorMessage();
    EXPECT_NE(parsed.ErrorMessage().find("Bar"), std::string::npos) << parsed.ErrorMessage();
    EXPECT_NE(parsed.ErrorMessage().find("m_FillMethod"), std::string::npos) << parsed.ErrorMessage();
    EXPECT_NE(parsed.ErrorMessage().find("RADIAL_360"), std::string::npos) << "lists the values it knows";
}

}  // namespace
}  // namespace keldra::engine
