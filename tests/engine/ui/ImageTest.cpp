/*
 * Checks the triangles an Image hands to the painter for fills, texture crops, sliced borders,
 * sprite loading and aspect fitting. Each test builds a bar on a canvas, sets the image's fields,
 * calls Draw() and reads the recorded mesh from m_Painter.m_Triangles. Draw() resets the painter
 * first, so the list describes the latest pass and entry 0 is the bar. No frame is stepped here: a
 * changed field has to show at the next Draw().
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiFixture.h"

namespace keldra::engine {
namespace {

using keldra::testing::UiFixture;

// Slack for positions and texture coordinates that come out of float arithmetic.
constexpr float EPSILON = 1e-3f;

class ImageTest : public UiFixture {
protected:
    // 200 x 100 with its bottom-left corner at (100, 100) of the screen.
    Image& MakeBar() {
        // The anchor (0, 0) and the pivot (0, 0) together make the position mean the bar's
        // bottom-left corner, so the expected extents below can be read as plain screen
        // coordinates.
        RectTransform& rect = MakeRect(m_Canvas.GetGameObject(), "Bar", {100, 100}, {200, 100}, {0, 0});
        rect.SetPivot({0, 0});
        return rect.GetGameObject().AddComponent<Image>();
    }

    // Initialised after the UiFixture constructor has run, so the UI components are registered and
    // the canvas system exists by then. The scene owns the canvas.
    Canvas& m_Canvas = MakeCanvas();
};

TEST_F(ImageTest, FillAmountCutsTheGeometry) {
    struct Case {
        const char* name;
        FillMethod method;
        FillOrigin origin;
        float amount;
        bool clockwise;
        size_t vertices;
        PixelRect extent;
    };
    // Extents are x, y, width, height. A quarter from the right is 200 * 0.25 = 50 wide and starts
    // at 300 - 50 = 250. Three quarters clockwise from the bottom run from (200, 100) past three
    // corners to (300, 150): centre, start, three corners and end make 6 vertices. The eighth ends
    // exactly on the corner (300, 200), which must not be counted twice, hence 3.
    const Case cases[] = {
        {"whole", FillMethod::NONE, FillOrigin::LEFT, 0.3f, true, 4, {100, 100, 200, 100}},
        {"quarter from the left",
         FillMethod::HORIZONTAL,
         FillOrigin::LEFT,
         0.25f,
         true,
         4,
         {100, 100, 50, 100}},
        {"quarter from the right",
         FillMethod::HORIZONTAL,
         FillOrigin::RIGHT,
         0.25f,
         true,
         4,
         {250, 100, 50, 100}},
        {"half from the top", FillMethod::VERTICAL, FillOrigin::TOP, 0.5f, true, 4, {100, 150, 200, 50}},
        {"amount above one is whole",
         FillMethod::VERTICAL,
         FillOrigin::BOTTOM,
         3,
         true,
         4,
         {100, 100, 200, 100}},
        // Radial: centre, start, corners passed, end.
        {"eighth from the top reaches a corner",
         FillMethod::RADIAL_360,
         FillOrigin::TOP,
         0.125f,
         true,
         3,
         {200, 150, 100, 50}},
        {"quarter clockwise from the bottom",
         FillMethod::RADIAL_360,
         FillOrigin::BOTTOM,
         0.25f,
         true,
         4,
         {100, 100, 100, 50}},
        {"quarter counter-clockwise from the bottom",
         FillMethod::RADIAL_360,
         FillOrigin::BOTTOM,
         0.25f,
         false,
         4,
         {200, 100, 100, 50}},
        {"three quarters from the bottom",
         FillMethod::RADIAL_360,
         FillOrigin::BOTTOM,
         0.75f,
         true,
         6,
         {100, 100, 200, 100}},
        {"full pie is the rect", FillMethod::RADIAL_360, FillOrigin::RIGHT, 1, true, 4, {100, 100, 200, 100}},
    };
    Image& image = MakeBar();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // One image serves all rows, so each row sets all four fill properties; one left out would
        // carry over from the row before.
        image.m_FillMethod = row.method;
        image.m_FillOrigin = row.origin;
        image.m_FillClockwise = row.clockwise;
        image.SetFillAmount(row.amount);
        Draw();
        ASSERT_EQ(m_Painter.m_Triangles.size(), 1u);
        const auto& drawn = m_Painter.m_Triangles[0];
        EXPECT_EQ(drawn.vertices.size(), row.vertices);
        // A convex outline of n vertices splits into n - 2 triangles: 6 indices for a quad, 12 for
        // the six-vertex pie.
        EXPECT_EQ(drawn.indices.size(), (row.vertices - 2) * 3);
        PixelRect extent = drawn.Bounds();
        EXPECT_NEAR(extent.x, row.extent.x, EPSILON);
        EXPECT_NEAR(extent.y, row.extent.y, EPSILON);
        EXPECT_NEAR(extent.width, row.extent.width, EPSILON);
        EXPECT_NEAR(extent.height, row.extent.height, EPSILON);
    }
}

TEST_F(ImageTest, EmptyFillDrawsNothingAndPartialFillCropsTheTexture) {
    Image& image = MakeBar();
    image.SetTexture(std::make_shared<keldra::testing::FakeTexture>(8, 8));
    image.m_FillMethod = FillMethod::HORIZONTAL;
    // An amount of zero must leave no entry in the list at all, not an entry without vertices.
    image.SetFillAmount(0);
    Draw();
    EXPECT_TRUE(m_Painter.m_Triangles.empty());

    image.SetFillAmount(0.25f);
    Draw();
    ASSERT_EQ(m_Painter.m_Triangles.size(), 1u);
    // The largest u is the picture's right edge on the bar; an uncropped texture would give 1
    // here.
    float highestU = 0;
    for (const PaintVertex& vertex : m_Painter.m_Triangles[0].vertices)
        highestU = std::max(highestU, vertex.uv.x);
    EXPECT_FLOAT_EQ(highestU,
                    0.25f);  // the bar shows the left quarter of the picture, not all of it squeezed
    EXPECT_EQ(m_Painter.m_Triangles[0].texture, image.GetTexture().get());
}

TEST_F(ImageTest, SlicedSpriteKeepsItsEdgesAndStretchesItsMiddle) {
    Image& image = MakeBar();  // 200 x 100 at (100, 100); the painter's sprites are 64 x 32
    image.SetSprite("sprites/panel.png");
    image.m_SliceBorder = 16;
    Draw();
    ASSERT_EQ(m_Painter.m_Triangles.size(), 1u);
    // A 4 x 4 grid stored row by row from the bottom-left: index 5 is row 1, column 1 and index 10
    // is row 2, column 2, the two inner corners on the diagonal.
    const auto& vertices = m_Painter.m_Triangles[0].vertices;
    ASSERT_EQ(vertices.size(), 16u);
    EXPECT_EQ(m_Painter.m_Triangles[0].indices.size(), 54u) << "nine quads";
    // The second row and column: 16 units in from the bottom-left, at the sprite's border.
    EXPECT_NEAR(vertices[5].position.x, 116, EPSILON);
    EXPECT_NEAR(vertices[5].position.y, 116, EPSILON);
    // The border in texture terms: 16 / 64 = 0.25 across and 16 / 32 = 0.5 up.
    EXPECT_NEAR(vertices[5].uv.x, 0.25f, EPSILON);
    EXPECT_NEAR(vertices[5].uv.y, 0.5f, EPSILON);
    // The opposite inner corner, 16 in from the top-right: 300 - 16 and 200 - 16.
    EXPECT_NEAR(vertices[10].position.x, 284, EPSILON);
    EXPECT_NEAR(vertices[10].position.y, 184, EPSILON);

    // Two borders need 32 units but 20 are left, so each shrinks to 10 and column 1 lands at 100 +
    // 10. The texture coordinate stays at the full border.
    image.GetRectTransform().SetSizeDelta({20, 100});  // narrower than two borders
    Draw();
    EXPECT_NEAR(m_Painter.m_Triangles[0].vertices[1].position.x, 110, EPSILON)
        << "corners meet in the middle";
    EXPECT_NEAR(m_Painter.m_Triangles[0].vertices[1].uv.x, 0.25f, EPSILON) << "showing the whole corner";

    // The border is still 16, so this shows that a fill method takes precedence over slicing.
    image.SetFillAmount(0.5f);
    image.m_FillMethod = FillMethod::HORIZONTAL;
    Draw();
    EXPECT_EQ(m_Painter.m_Triangles[0].vertices.size(), 4u) << "a fill draws unsliced";
}

TEST_F(ImageTest, SpriteLoadsOnceThroughThePainterAndAFailureIsReportedOnce) {
    Image& image = MakeBar();
    image.SetSprite("sprites/coin.png");
    Draw();
    Draw();
    EXPECT_EQ(m_Painter.m_Loads,
              (std::vector<std::string>{(m_Runtime.ContentRoot() / "sprites/coin.png").string()}))
        << "named by its place in the content folder";
    ASSERT_EQ(m_Painter.m_Triangles.size(), 1u);
    EXPECT_NE(m_Painter.m_Triangles[0].texture, nullptr);

    // Opened after the coin sprite has been drawn, so it captures the missing sprite's messages
    // alone.
    ScopedLogCapture log;
    image.SetSprite("sprites/missing.png");
    Draw();
    Draw();
    // Two draws, one line: a failed load must be remembered, or the log would grow with each
    // frame.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Bar")) << "the message names the object";
    EXPECT_TRUE(log.Contains("sprites/missing.png"));
    ASSERT_EQ(m_Painter.m_Triangles.size(), 1u);  // still drawn, as a plain colour
    EXPECT_EQ(m_Painter.m_Triangles[0].texture, nullptr);
}

TEST_F(ImageTest, PreserveAspectCentresTheSpriteAtItsOwnShape) {
    Image& image = MakeBar();
    image.SetTexture(std::make_shared<keldra::testing::FakeTexture>(40, 80));  // twice as tall as wide
    image.m_PreserveAspect = true;
    image.m_Color = {1, 0.5f, 0, 1};
    Draw();
    ASSERT_EQ(m_Painter.m_Triangles.size(), 1u);
    PixelRect extent = m_Painter.m_Triangles[0].Bounds();
    // The scale is the smaller of 200 / 40 = 5 and 100 / 80 = 1.25, giving 50 x 100. The spare 150
    // units of width are split evenly, so x is 100 + 75.
    EXPECT_FLOAT_EQ(extent.width, 50);
    EXPECT_FLOAT_EQ(extent.height, 100);
    EXPECT_FLOAT_EQ(extent.x, 175);
    EXPECT_EQ(m_Painter.m_Triangles[0].vertices[0].color, image.m_Color);
}

}  // namespace
}  // namespace keldra::engine
