/*
 * Draws through SdlPainter into a 100 by 200 offscreen display and checks the result by reading
 * pixels back, with y counted upwards from the bottom row. PainterTest runs its cases once per
 * backend; the bool parameter picks the backend when Open creates the display. Open also clears to
 * black, the background that AnyDrawn measures against. Cases about cache limits or fonts call
 * Open again with their own options, which replaces the display and its painter. The
 * OffscreenDisplayTest cases at the end need no fixture and cover screenshots and refused sizes.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/OffscreenDisplay.h"
#include "tests/engine/render/RenderFixture.h"

namespace keldra::engine {
namespace {

using testing::BLACK;
using testing::BLUE;
using testing::GREEN;
using testing::RED;
using testing::WHITE;

// Every case runs on both ways of painting: the software rasteriser and SDL's renderer (the
// GPU path, here on SDL's software renderer).
class PainterTest : public ::testing::TestWithParam<bool> {
protected:
    // A failed assertion in Open during SetUp makes GoogleTest skip the test body, so cases can
    // use m_Display without checking it.
    void SetUp() override { Open({}); }

    // Assigning the new display destroys the previous one, so a painter reference taken before
    // this call must not be used after it. Fetch it again with GetPainter.
    void Open(SdlPainterOptions painterOptions) {
        OffscreenOptions options;
        options.width = 100;
        options.height = 200;
        options.throughSdlRenderer = GetParam();
        options.painter = std::move(painterOptions);
        auto display = OffscreenDisplay::Create(options);
        ASSERT_TRUE(display) << display.ErrorMessage();
        m_Display = std::move(display.Value());
        GetPainter().Clear(Color::Black());
    }
    SdlPainter& GetPainter() { return m_Display->GetSdlPainter(); }
    Rgba8 Pixel(int x, int y) { return m_Display->ReadPixel(x, y); }
    // Whether anything but black was drawn inside the rectangle [x0, x1) x [y0, y1).
    bool AnyDrawn(int x0, int y0, int x1, int y1) {
        // The upper bounds are exclusive, so a range such as 0 to 29 reads rows 0 to 28. Alpha is
        // part of the comparison with BLACK.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (!(Pixel(x, y) == BLACK)) return true;
            }
        }
        return false;
    }

    std::unique_ptr<OffscreenDisplay> m_Display;
};

// The rectangle is x, y, width, height: {10, 20, 30, 40} fills columns 10 to 39 and rows 20 to 59.
// The four black probes each sit one pixel outside an edge.
TEST_P(PainterTest, RectanglesAreCountedFromTheBottomLeft) {
    GetPainter().FillRect({10, 20, 30, 40}, Color{1, 0, 0, 1});
    EXPECT_EQ(Pixel(10, 20), RED) << "bottom-left corner";
    EXPECT_EQ(Pixel(39, 59), RED) << "top-right corner";
    EXPECT_EQ(Pixel(9, 20), BLACK);
    EXPECT_EQ(Pixel(10, 19), BLACK);
    EXPECT_EQ(Pixel(40, 59), BLACK);
    EXPECT_EQ(Pixel(39, 60), BLACK);
    // With a top-left origin the rectangle would fill rows 140 to 179 counted from the bottom. The
    // probe is at row 169, inside that band.
    EXPECT_EQ(Pixel(20, 200 - 1 - 30), BLACK) << "nothing where a top-left origin would have put it";
}

TEST_P(PainterTest, NestedClipsIntersectAndPopRestoresTheOuterOne) {
    Painter& painter = GetPainter();
    painter.PushClip({10, 10, 40, 40});  // 10..50
    painter.PushClip({30, 30, 40, 40});  // 30..70, cut to 30..50
    painter.FillRect({0, 0, 100, 200}, Color{1, 0, 0, 1});
    EXPECT_EQ(Pixel(40, 40), RED);
    EXPECT_EQ(Pixel(20, 20), BLACK) << "inside the outer clip only";
    EXPECT_EQ(Pixel(60, 60), BLACK) << "inside the inner clip only";
    painter.PopClip();
    // Green covers only the outer clip, 10 to 50 on both axes. That turns (20, 20) green while
    // (60, 60) stays black until the last clip is popped.
    painter.FillRect({0, 0, 100, 200}, Color{0, 1, 0, 1});
    EXPECT_EQ(Pixel(20, 20), GREEN);
    EXPECT_EQ(Pixel(60, 60), BLACK);
    painter.PopClip();
    painter.FillRect({0, 0, 100, 200}, Color{0, 0, 1, 1});
    EXPECT_EQ(Pixel(60, 60), BLUE) << "no clip left";
}

// An empty intersection has to remain a clip that blocks everything, and must not be taken for
// having no clip. Fill, clear and text are all tried, since each could bypass it.
TEST_P(PainterTest, ClipsThatDoNotOverlapLetNothingThrough) {
    Painter& painter = GetPainter();
    painter.PushClip({0, 0, 20, 20});
    painter.PushClip({50, 50, 20, 20});
    painter.FillRect({0, 0, 100, 200}, Color::White());
    painter.Clear(Color::White());
    painter.DrawText("Hidden", {0, 0}, TextStyle{});
    EXPECT_FALSE(AnyDrawn(0, 0, 100, 200));
    painter.PopClip();
    // One pop brings back the first clip, 0 to 20, so (5, 5) is painted and (55, 55) is not.
    painter.FillRect({0, 0, 100, 200}, Color::White());
    EXPECT_EQ(Pixel(5, 5), WHITE);
    EXPECT_EQ(Pixel(55, 55), BLACK);
}

TEST_P(PainterTest, UnbalancedPopWarnsAndKeepsDrawing) {
    ScopedLogCapture log;
    GetPainter().PopClip();
    EXPECT_TRUE(log.Contains("PopClip"));
    GetPainter().FillRect({0, 0, 10, 10}, Color{1, 0, 0, 1});
    EXPECT_EQ(Pixel(5, 5), RED);
}

TEST_P(PainterTest, TrianglesWithBadIndicesAreSkipped) {
    const PaintVertex vertices[3] = {
        {{0, 0}, Color::White(), {}}, {{50, 0}, Color::White(), {}}, {{0, 50}, Color::White(), {}}};
    // Index 3 is one past the last of three vertices.
    const int outOfRange[3] = {0, 1, 3};
    // Four indices start with a valid triple, yet the whole call must be dropped, not just the
    // leftover index.
    const int notTriples[4] = {0, 1, 2, 0};
    ScopedLogCapture log;
    GetPainter().DrawTriangles(vertices, outOfRange, nullptr);
    GetPainter().DrawTriangles(vertices, notTriples, nullptr);
    EXPECT_FALSE(AnyDrawn(0, 0, 50, 50));
    // Both bad calls together leave a single log line.
    EXPECT_EQ(log.Lines().size(), 1u) << "reported once, not every frame";
}

TEST_P(PainterTest, MeshFacesMeetWithoutASeamAndTheirOutlineIsSmoothed) {
    if (GetParam()) GTEST_SKIP() << "SDL's renderer draws hard edges";
    // Two slanted faces of one draw, each with corners of its own (as a flat-shaded mesh
    // hands them over), meeting along one edge; half-transparent white over black.
    const Color half{1, 1, 1, 0.5f};
    // Corners 1 and 2 belong to both faces, but the loop below gives each face its own copies,
    // making eight vertices. The indices therefore do not reveal that the faces touch; only the
    // positions do.
    const Vec2 corners[6] = {{10, 20}, {50.3f, 30}, {60.3f, 120}, {20, 110}, {90, 40}, {95, 130}};
    const int faces[2][4] = {{0, 1, 2, 3}, {1, 4, 5, 2}};
    std::vector<PaintVertex> vertices;
    std::vector<int> indices;
    for (const auto& face : faces) {
        const int base = static_cast<int>(vertices.size());
        for (int corner : face) vertices.push_back({corners[corner], half, {}});
        // Splits the quad along its diagonal from the first to the third corner. That diagonal is
        // an inner edge too, and the scan below also checks it for double blending.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    GetPainter().DrawTriangles(vertices, indices, nullptr);
    int partial = 0;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 100; ++x) {
            const int red = Pixel(x, y).r;
            ASSERT_LE(red, 128) << x << ", " << y << " was blended twice";
            // Counts pixels the shape covers in part: brighter than the background but short of
            // the full 128.
            partial += red > 0 && red < 128;
        }
    }
    // The shared edge runs from y = 30 to y = 120. Rows 45 to 100 keep clear of both ends, where
    // the smoothed outline would lower the values.
    for (int y = 45; y < 105; y += 5) {
        // The shared edge's x on this row, and the pixels either side of it.
        const float edgeX = 50.3f + (static_cast<float>(y) + 0.5f - 30) * 10 / 90;
        // At y = 45 the edge is at 50.3 + 15.5 / 9, about 52.02, so columns 51, 52 and 53 are
        // checked.
        for (int x = static_cast<int>(edgeX) - 1; x <= static_cast<int>(edgeX) + 1; ++x)
            EXPECT_EQ(Pixel(x, y).r, 128) << x << ", " << y << ": no seam between the faces";
    }
    EXPECT_GT(partial, 100) << "the outline is anti-aliased";
}

TEST_P(PainterTest, CreatedTexturesKeepRowsFromTheTopAndTint) {
    // Red rows on top, blue rows below.
    constexpr int SIDE = 16;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x)
            rgba.insert(rgba.end(),
                        {uint8_t(y < SIDE / 2 ? 255 : 0), 0, uint8_t(y < SIDE / 2 ? 0 : 255), 255});
    }
    TexturePtr texture = GetPainter().CreateTexture(SIDE, SIDE, rgba);
    ASSERT_NE(texture, nullptr);
    // The 16 rows are stretched over 40 pixels, putting the colour change at y = 20. The probes at
    // 35 and 5 stay far from it, so filtering between rows cannot affect them.
    GetPainter().DrawImage(*texture, {0, 0, 40, 40});
    EXPECT_EQ(Pixel(20, 35), RED);
    EXPECT_EQ(Pixel(20, 5), BLUE);
    GetPainter().DrawImage(*texture, {50, 0, 40, 40}, Color{1, 1, 1, 0});
    EXPECT_EQ(Pixel(70, 35), BLACK) << "a transparent tint draws nothing";
}

TEST_P(PainterTest, CreateTextureRejectsSizesThePixelsDoNotFill) {
    // Sixteen bytes hold exactly 2 by 2 pixels of four bytes. A 3 by 2 texture would need 24.
    const uint8_t rgba[16] = {};
    ScopedLogCapture log;
    EXPECT_EQ(GetPainter().CreateTexture(3, 2, rgba), nullptr);
    EXPECT_EQ(GetPainter().CreateTexture(0, 2, rgba), nullptr);
    // Two negative sides multiply to a positive 16, so looking at the sign of the product would
    // not reject them.
    EXPECT_EQ(GetPainter().CreateTexture(-4, -4, rgba), nullptr);
    EXPECT_NE(GetPainter().CreateTexture(2, 2, rgba), nullptr);
}

TEST_P(PainterTest, MissingImageIsAnErrorNamingTheFile) {
    auto texture = GetPainter().LoadTexture("/no/such/folder/leaf.png");
    ASSERT_FALSE(texture);
    EXPECT_NE(texture.ErrorMessage().find("/no/such/folder/leaf.png"), std::string::npos)
        << texture.ErrorMessage();
}

TEST_P(PainterTest, LoadedImagesAreCachedByPath) {
    // A folder of its own: the test runs once per backend, possibly at the same time.
    keldra::testing::TempFolder folder;
    const std::filesystem::path file = folder / "painter_cache.png";
    GetPainter().FillRect({0, 0, 100, 200}, Color{0, 1, 0, 1});
    // The screenshot serves as a handy image file, which is why the loaded size below equals the
    // display's 100 by 200.
    ASSERT_TRUE(m_Display->SaveScreenshot(file.string()));
    auto first = GetPainter().LoadTexture(file.string());
    auto second = GetPainter().LoadTexture(file.string());
    ASSERT_TRUE(first) << first.ErrorMessage();
    ASSERT_TRUE(second);
    EXPECT_EQ(first.Value(), second.Value());
    EXPECT_EQ(first.Value()->Width(), 100);
    EXPECT_EQ(first.Value()->Height(), 200);
    std::filesystem::remove(file);
}

TEST_P(PainterTest, SvgImagesLoadAtTheirOwnSize) {
    keldra::testing::TempFolder folder;
    const std::filesystem::path file = folder / "painter_leaf.svg";
    std::ofstream(file)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
        << R"(<rect width="10" height="10" fill="#ff0000"/><rect x="10" width="10" height="10" fill="#0000ff"/></svg>)";
    auto texture = GetPainter().LoadTexture(file.string());
    // Removed before drawing, so the texture must already hold its pixels and not go back to the
    // file.
    std::filesystem::remove(file);
    ASSERT_TRUE(texture) << texture.ErrorMessage();
    EXPECT_EQ(texture.Value()->Width(), 20);
    EXPECT_EQ(texture.Value()->Height(), 10);
    // Drawn at twice its size, so the red and blue halves meet at x = 20 and the probes at 8 and
    // 32 fall well inside each.
    GetPainter().DrawImage(*texture.Value(), {0, 0, 40, 20});
    EXPECT_EQ(Pixel(8, 10), RED);
    EXPECT_EQ(Pixel(32, 10), BLUE);
}

TEST_P(PainterTest, TextMeasureGrowsWithSizeAndBold) {
    Painter& painter = GetPainter();
    Vec2 previous;
    // Each size doubles the one before, but only a growth of 1.5 is required, which leaves room
    // for rounding in font metrics.
    for (float size : {10.0f, 20.0f, 40.0f, 80.0f}) {
        TextStyle style;
        style.size = size;
        const Vec2 extent = painter.MeasureText("Garden", style);
        EXPECT_GT(extent.x, previous.x * 1.5f) << "size " << size;
        EXPECT_GT(extent.y, previous.y * 1.5f) << "size " << size;
        EXPECT_GE(extent.y, size) << "the line box holds the font's whole height";
        previous = extent;
    }
    TextStyle regular, bold;
    bold.bold = true;
    EXPECT_GT(painter.MeasureText("Garden", bold).x, painter.MeasureText("Garden", regular).x);
    EXPECT_GT(painter.MeasureText("Garden!", regular).x, painter.MeasureText("Garden", regular).x);
}

TEST_P(PainterTest, TextIsDrawnUpwardsFromItsOrigin) {
    TextStyle style;
    style.size = 20;
    const Vec2 extent = GetPainter().MeasureText("HH", style);
    GetPainter().DrawText("HH", {10, 30}, style);
    EXPECT_TRUE(AnyDrawn(10, 30, 10 + static_cast<int>(extent.x), 30 + static_cast<int>(extent.y)));
    // The upper bound is exclusive, so row 29, directly under the origin, is left out as tolerance
    // for smoothing.
    EXPECT_FALSE(AnyDrawn(0, 0, 100, 29)) << "nothing below the origin";
    // The cast drops the fraction and 31 makes up for it. If the height were 23.4, the box would
    // end at 53.4 and the check would start at row 54.
    EXPECT_FALSE(AnyDrawn(0, 31 + static_cast<int>(extent.y), 100, 200)) << "nothing above the line box";
}

TEST_P(PainterTest, OutlineIsDrawnUnderTheFillAndAroundIt) {
    TextStyle plain;
    plain.size = 40;
    plain.color = Color{1, 1, 1, 1};
    TextStyle outlined = plain;
    outlined.outlineWidth = 3;
    outlined.outlineColor = Color{1, 0, 0, 1};
    GetPainter().DrawText("I", {20, 50}, outlined);
    // Somewhere the outline shows (red) and somewhere the fill covers it (white).
    bool sawOutline = false, sawFill = false;
    for (int y = 40; y < 110; ++y) {
        for (int x = 10; x < 60; ++x) {
            // Exact equality ignores blended edge pixels, so each flag needs a pixel wholly of one
            // colour. An outline painted last would cover the white.
            sawOutline = sawOutline || Pixel(x, y) == RED;
            sawFill = sawFill || Pixel(x, y) == WHITE;
        }
    }
    EXPECT_TRUE(sawOutline);
    EXPECT_TRUE(sawFill) << "the fill is drawn over the outline";
}

TEST_P(PainterTest, TextCacheStaysWithinItsBoundsAndReusesLines) {
    SdlPainterOptions options;
    options.textCacheEntries = 4;
    Open(options);
    SdlPainter& painter = GetPainter();
    TextStyle style;
    style.size = 16;
    for (int i = 0; i < 12; ++i) painter.DrawText("line " + std::to_string(i), {0, 0}, style);
    EXPECT_EQ(painter.CachedTextCount(), 4u);
    // This was the newest of the twelve lines, so it is still among the four kept.
    painter.DrawText("line 11", {0, 0}, style);
    EXPECT_EQ(painter.CachedTextCount(), 4u);
    // Colour and fades are applied at draw time: the same line in another colour is the same entry.
    TextStyle tinted = style;
    tinted.color = Color{0.2f, 0.9f, 0.1f, 0.5f};
    // Bytes are compared because eviction holds the count at 4 and would hide an extra entry for
    // the tinted line.
    const size_t bytes = painter.CachedTextBytes();
    painter.DrawText("line 11", {0, 80}, tinted);
    EXPECT_EQ(painter.CachedTextBytes(), bytes);

    SdlPainterOptions small;
    small.textCacheBytes = 8 * 1024;
    Open(small);
    for (int i = 0; i < 30; ++i)
        GetPainter().DrawText("a longer line of text " + std::to_string(i), {0, 0}, style);
    // The budget can be exceeded by the line just drawn, hence the 32 KiB allowance on top of 8
    // KiB.
    EXPECT_LE(GetPainter().CachedTextBytes(), 8u * 1024u + 32u * 1024u)
        << "at most the budget plus the newest line";
    // Fewer entries than lines drawn proves that the byte budget evicts, as no entry limit is set
    // here.
    EXPECT_LT(GetPainter().CachedTextCount(), 30u);
}

TEST_P(PainterTest, FontSizesInUseAreBounded) {
    SdlPainterOptions options;
    options.fontCacheEntries = 3;
    Open(options);
    // Thirty sizes, 10 to 39, go through a limit of three. Measuring alone is enough to open a
    // font.
    for (int size = 10; size < 40; ++size) {
        TextStyle style;
        style.size = static_cast<float>(size);
        GetPainter().MeasureText("zoom", style);
    }
    EXPECT_EQ(GetPainter().OpenFontCount(), 3u);
}

TEST_P(PainterTest, MissingFontIsReportedOnceByFileAndDrawsNothing) {
    SdlPainterOptions options;
    options.fontFolder = "/no/fonts/here";
    // Starts before Open so that a report made while creating the painter would be counted as
    // well.
    ScopedLogCapture log;
    Open(options);
    TextStyle style;
    EXPECT_EQ(GetPainter().MeasureText("Keldra", style), Vec2{});
    GetPainter().DrawText("Keldra", {0, 0}, style);
    GetPainter().DrawText("Keldra", {0, 0}, style);
    EXPECT_FALSE(AnyDrawn(0, 0, 100, 60));
    size_t reports = 0;
    // Each match adds 1. Counting only lines with this path lets unrelated log lines pass.
    for (const auto& line : log.Lines())
        reports += line.text.find("/no/fonts/here/DejaVuSans.ttf") != std::string::npos;
    EXPECT_EQ(reports, 1u);
}

TEST_P(PainterTest, AStyleMayNameAFontFileOfTheFolderAndAMissingOneIsReportedOnce) {
    ScopedLogCapture log;
    Open(SdlPainterOptions{});
    TextStyle plain;
    plain.size = 40;
    TextStyle display = plain;
    display.font = "Comfortaa-Bold.ttf";  // the game's rounded display face
    Vec2 plainSize = GetPainter().MeasureText("Level 12", plain);
    Vec2 displaySize = GetPainter().MeasureText("Level 12", display);
    EXPECT_GT(displaySize.x, 0);
    EXPECT_NE(displaySize.x, plainSize.x) << "another face, another width";
    // Both styles have size 40, so two open fonts means that the file, and not just the size,
    // tells them apart.
    EXPECT_EQ(GetPainter().OpenFontCount(), 2u);

    TextStyle missing = plain;
    missing.font = "NoSuchFace.ttf";
    EXPECT_EQ(GetPainter().MeasureText("Level 12", missing), Vec2{});
    GetPainter().DrawText("Level 12", {0, 0}, missing);
    size_t reports = 0;
    for (const auto& line : log.Lines()) reports += line.text.find("NoSuchFace.ttf") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    EXPECT_EQ(GetPainter().MeasureText("Level 12", plain), plainSize) << "the default face is untouched";
}

// The false run is named Rasteriser and the true run SdlRenderer. GoogleTest needs these names to
// be unique and free of spaces. The leading colons matter, because plain testing in this namespace
// means keldra::engine::testing.
INSTANTIATE_TEST_SUITE_P(Backends, PainterTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SdlRenderer" : "Rasteriser";
                         });

TEST(OffscreenDisplayTest, ScreenshotIsAPngOfTheFrame) {
    OffscreenOptions options;
    options.width = 36;
    options.height = 64;
    auto display = OffscreenDisplay::Create(options);
    ASSERT_TRUE(display) << display.ErrorMessage();
    display.Value()->GetPainter().Clear(Color{0, 0, 1, 1});
    display.Value()->GetPainter().FillRect({0, 0, 18, 10}, Color{1, 0, 0, 1});
    keldra::testing::TempFolder folder;
    const std::filesystem::path file = folder / "screenshot_test.png";
    ASSERT_TRUE(display.Value()->SaveScreenshot(file.string()));

    // Read it back through a second display: bottom-left stays bottom-left.
    auto reader = OffscreenDisplay::Create(options);
    ASSERT_TRUE(reader);
    auto image = reader.Value()->GetPainter().LoadTexture(file.string());
    ASSERT_TRUE(image) << image.ErrorMessage();
    reader.Value()->GetPainter().DrawImage(*image.Value(), {0, 0, 36, 64});
    EXPECT_EQ(reader.Value()->ReadPixel(2, 2), RED);
    EXPECT_EQ(reader.Value()->ReadPixel(30, 60), BLUE);
    std::filesystem::remove(file);

    auto unwritable = display.Value()->SaveScreenshot("/no/such/folder/shot.png");
    ASSERT_FALSE(unwritable);
    EXPECT_NE(unwritable.ErrorMessage().find("/no/such/folder/shot.png"), std::string::npos);
}

TEST(OffscreenDisplayTest, RefusesSizesItCannotHold) {
    // Each pair has one bad side and one ordinary one, so each limit is tested alone. The first
    // entry spells out std::pair to give the list its element type.
    for (auto [width, height] : {std::pair{0, 960}, {540, -1}, {100000, 10}}) {
        OffscreenOptions options;
        options.width = width;
        options.height = height;
        EXPECT_FALSE(OffscreenDisplay::Create(options)) << width << "x" << height;
    }
}

}  // namespace
}  // namespace keldra::engine
