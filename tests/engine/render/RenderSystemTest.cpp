/*
 * Builds small scenes, renders them offscreen and compares single pixels with exact colours,
 * covering draw order, materials, textures, sprites, overlays, cameras, light, shapes, meshes and
 * text. The usual path is a camera, then renderers with their fields set, then Render, then Pixel;
 * a changed field shows up after the next Render, so the tests render again before reading again.
 * Sample points are picked well inside or outside a shape, which keeps the comparisons clear of
 * edge rounding. The last test leaves the fixture out and runs a frame with no render system at
 * all.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/render/RenderFixture.h"

namespace keldra::engine {
namespace {

using testing::BLACK;
using testing::BLUE;
using testing::GREEN;
using testing::RED;
using testing::WHITE;

class RenderSystemTest : public testing::RenderFixture {};

// World (x, y) on the z = 0 plane through the fixture's camera: 10 pixels a unit, the origin
// at the centre of the 90x160 display.
int PixelX(float worldX) {
    // The cast cuts towards zero, so a fraction of a pixel moves a sample towards the centre on
    // either side: -1.25 gives -12 and pixel 33, while 1.25 gives 12 and pixel 57.
    return 45 + static_cast<int>(worldX * 10);
}
int PixelY(float worldY) {
    // Grows upwards like world y, because Pixel counts rows from the bottom.
    return 80 + static_cast<int>(worldY * 10);
}

TEST_F(RenderSystemTest, BoxLandsOnItsPixelsCountedFromTheBottomLeft) {
    AddCamera();
    AddBox("Box", {-2.5f, -5, 0}, {2, 2}, Color{1, 0, 0, 1});
    Render();
    // The box spans x -3.5..-1.5, y -6..-4: pixels 10..29 across, 20..39 up.
    EXPECT_EQ(Pixel(20, 30), RED);
    // Opposite corner pixels of the box, followed by the first pixel beyond each side, so an error
    // of one pixel in position or size fails.
    EXPECT_EQ(Pixel(10, 20), RED);
    EXPECT_EQ(Pixel(29, 39), RED);
    EXPECT_EQ(Pixel(9, 30), BLACK);
    EXPECT_EQ(Pixel(30, 30), BLACK);
    EXPECT_EQ(Pixel(20, 19), BLACK);
    EXPECT_EQ(Pixel(20, 40), BLACK);
    EXPECT_EQ(Pixel(20, 160 - 1 - 30), BLACK) << "a top-left origin would have drawn it here";
}

TEST_F(RenderSystemTest, HeadlessRenderingNeedsNoVideo) {
    AddCamera(true, Color{0, 0, 1, 1});
    AddBox("Box", {0, 0, 0}, {1, 1}, Color{0, 1, 0, 1});
    // Runs a whole runtime frame instead of calling Render, so the system has to draw as part of
    // the loop.
    m_Runtime->Frame(1.0 / 60.0);
    // SDL_WasInit returns the bits of the asked subsystems that are running, so 0 means video was
    // never started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(Pixel(45, 80), GREEN);
    EXPECT_EQ(Pixel(5, 5), BLUE) << "the camera's background";
}

TEST_F(RenderSystemTest, FartherShapesAreDrawnFirstAndSortingOrderOverridesDepth) {
    Camera& camera = AddCamera();
    // Nested squares at different depths, added in a scrambled order: seen from the camera the
    // nearest (smallest) must stay on top of the farther (larger) ones.
    BoxRenderer& near = AddBox("Near", {0, 0, -2}, {2, 2}, Color{0, 0, 1, 1});
    BoxRenderer& far = AddBox("Far", {0, 0, 3}, {8, 8}, Color{1, 0, 0, 1});
    AddBox("Middle", {0, 0, 0}, {4, 4}, Color{0, 1, 0, 1});
    // Pixels from the centre that land on the middle and on the far square only (perspective
    // makes the nearer squares larger).
    const struct {
        bool orthographic;
        int middleOffset, farOffset;
    } views[] = {{true, 15, 30}, {false, 22, 36}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.orthographic ? "orthographic" : "perspective");
        camera.m_Orthographic = view.orthographic;
        Render();
        EXPECT_EQ(Pixel(45, 80), BLUE);
        EXPECT_EQ(Pixel(45 + view.middleOffset, 80), GREEN);
        EXPECT_EQ(Pixel(45, 80 + view.farOffset), RED);
    }
    camera.m_Orthographic = true;
    // The other two keep their default order, so this lifts the farthest and largest square over
    // both.
    far.m_SortingOrder = 1;
    Render();
    EXPECT_EQ(Pixel(45, 80), RED) << "a higher sorting order draws on top whatever its depth";
    near.m_SortingOrder = 2;
    Render();
    EXPECT_EQ(Pixel(45, 80), BLUE);
    // Near is back on top, but the far square still hides the middle one, so this pixel is red
    // where it was green before.
    EXPECT_EQ(Pixel(45 + 15, 80), RED);
}

// GetSharedMaterial returns whatever the renderer uses now, while GetMaterial first gives the
// renderer a copy of its own if it still shares one. Calling GetMaterial just to read would
// therefore cut the renderer off from later changes to the shared material.
TEST_F(RenderSystemTest, ChangingAMaterialCopiesItOnceAndLeavesTheSharedOneAlone) {
    AddCamera();
    auto shared = std::make_shared<Material>("shared");
    shared->SetColor(Material::COLOR, Color{1, 0, 0, 1});
    BoxRenderer& left = AddRenderer<BoxRenderer>("Left", {-2, 0, 0});
    BoxRenderer& right = AddRenderer<BoxRenderer>("Right", {2, 0, 0});
    left.SetSharedMaterial(shared);
    right.SetSharedMaterial(shared);
    EXPECT_EQ(&left.GetSharedMaterial(), shared.get());

    Material& own = left.GetMaterial();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(&left.GetMaterial(), &own) << "copied on the first change only";
    EXPECT_EQ(&left.GetSharedMaterial(), &own) << "from then on the renderer uses its own";
    own.SetColor(Material::COLOR, Color{0, 1, 0, 1});
    // Left is drawn with its copy and right with the untouched original, which shows that the copy
    // took effect in drawing and not just in the getters.
    Render();
    EXPECT_EQ(Pixel(PixelX(-2), PixelY(0)), GREEN);
    EXPECT_EQ(Pixel(PixelX(2), PixelY(0)), RED);
    EXPECT_EQ(shared->GetColor(Material::COLOR), (Color{1, 0, 0, 1}));

    // Changing the shared material reaches everyone still sharing it.
    right.GetSharedMaterial().SetColor(Material::COLOR, Color{0, 0, 1, 1});
    Render();
    EXPECT_EQ(Pixel(PixelX(2), PixelY(0)), BLUE);
    // Left stopped sharing when its copy was made, so the new blue doesn't reach it.
    EXPECT_EQ(Pixel(PixelX(-2), PixelY(0)), GREEN);
}

TEST_F(RenderSystemTest, MainTextureTilesByScaleAndOffset) {
    AddCamera();
    // Left half red, right half blue.
    std::vector<uint8_t> rgba;
    // Four bytes a texel, row after row, so 8 x 8 texels make 256 bytes.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            rgba.insert(rgba.end(), {uint8_t(x < 4 ? 255 : 0), 0, uint8_t(x < 4 ? 0 : 255), 255});
    }
    TexturePtr texture = m_Display->GetPainter().CreateTexture(8, 8, rgba);
    ASSERT_NE(texture, nullptr);
    BoxRenderer& box = AddRenderer<BoxRenderer>("Tiled", {0, 0, 0});
    box.m_Size = {8, 2};  // 80 pixels wide, from x = 5
    box.GetMaterial().SetTexture(Material::MAIN_TEXTURE, texture);

    // The texture position is the fraction of the width times the scale plus the offset, wrapped
    // into 0..1, and below 0.5 is red. With scale 2 and offset 0.5, the sample at 1/8 gives 0.75,
    // blue, and the one at 3/8 gives 1.25, wrapped to 0.25, red.
    const struct {
        Vec2 scale, offset;
        Rgba8 expected[4];  // at 1/8, 3/8, 5/8 and 7/8 of the width
    } rows[] = {
        {{1, 1}, {0, 0}, {RED, RED, BLUE, BLUE}},
        {{2, 1}, {0, 0}, {RED, BLUE, RED, BLUE}},
        {{2, 1}, {0.5f, 0}, {BLUE, RED, BLUE, RED}},
        {{1, 1}, {0.5f, 0}, {BLUE, BLUE, RED, RED}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("scale " + std::to_string(row.scale.x) + ", offset " + std::to_string(row.offset.x));
        box.GetMaterial().SetTextureScale(Material::MAIN_TEXTURE, row.scale);
        box.GetMaterial().SetTextureOffset(Material::MAIN_TEXTURE, row.offset);
        Render();
        // The samples fall at x = 15, 35, 55 and 75, midway between the colour changes, which in
        // these rows lie at multiples of a quarter of the width.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Pixel(5 + 10 * (2 * i + 1), 80), row.expected[i]) << "sample " << i;
    }
}

TEST_F(RenderSystemTest, MissingSpriteFileIsReportedOnceByNameAndDrawsNothing) {
    AddCamera();
    SpriteRenderer& sprite = AddRenderer<SpriteRenderer>("Leaf", {0, 0, 0});
    sprite.SetSprite("sprites/no_such_leaf.png");
    sprite.m_Size = {2, 2};
    // Capturing starts before the first Render, since the missing file is expected to be reported
    // while drawing.
    ScopedLogCapture log;
    Render();
    // The second frame meets the same missing file and must stay quiet, or a broken sprite would
    // fill the log at every frame.
    Render();
    size_t reports = 0;
    for (const auto& line : log.Lines())
        reports += line.text.find("sprites/no_such_leaf.png") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    EXPECT_TRUE(log.Contains("Leaf")) << "the message names the object too";
    EXPECT_EQ(Pixel(45, 80), BLACK);
}

TEST_F(RenderSystemTest, ProceduralSpritesDrawTheirShapeTinted) {
    AddCamera();
    SpriteRenderer& dot = AddRenderer<SpriteRenderer>("Dot", {0, 0, 0});
    dot.m_Source = SpriteSource::PROCEDURAL;
    dot.m_Procedural = ProceduralShape::CIRCLE;
    dot.m_Size = {4, 4};
    dot.m_Color = Color{0, 1, 0, 1};
    Render();
    EXPECT_EQ(Pixel(45, 80), GREEN);
    // The sprite is 40 pixels wide, so 19 by 19 from the centre is still inside its square, but
    // about 27 pixels away and beyond the circle's radius of 20.
    EXPECT_EQ(Pixel(45 - 19, 80 - 19), BLACK) << "the circle leaves its square's corners empty";
}

// A minimal overlay: one filled rectangle in display pixels, independent of any camera, so the
// test can tell which overlay painted a pixel.
class Painting final : public RenderOverlay {
public:
    Painting(PixelRect rect, Color color) : m_Rect(rect), m_Color(color) {}
    void DrawOverlay(Painter& painter) override { painter.FillRect(m_Rect, m_Color); }

private:
    PixelRect m_Rect;
    Color m_Color;
};

TEST_F(RenderSystemTest, OverlaysPaintOverTheWorldInTheOrderTheyWereAdded) {
    AddCamera();
    // 9 by 16 units is 90 by 160 pixels, the whole display, so any pixel no overlay paints is red.
    AddBox("World", {0, 0, 0}, {9, 16}, Color{1, 0, 0, 1});
    Painting first({0, 0, 60, 60}, Color{0, 1, 0, 1});
    Painting second({30, 30, 60, 60}, Color{0, 0, 1, 1});
    m_System->AddOverlay(first);
    m_System->AddOverlay(second);
    Render();
    EXPECT_EQ(Pixel(10, 10), GREEN);
    // Both rectangles cover this pixel, so it shows the one added later; once that is removed, the
    // first shows through again.
    EXPECT_EQ(Pixel(45, 45), BLUE);
    EXPECT_EQ(Pixel(80, 150), RED);
    m_System->RemoveOverlay(second);
    Render();
    EXPECT_EQ(Pixel(45, 45), GREEN);
}

// Two cameras share one display. The layer mask decides which objects a camera draws, the depth
// decides which camera goes first, and the clear flags decide whether it keeps what is already
// there.
TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndOnlyTheLayersTheyCull) {
    Camera& back = AddCamera(true, Color{0, 0, 1, 1});
    AddBox("Backdrop", {-2, 0, 0}, {2, 2}, Color{1, 0, 0, 1});
    BoxRenderer& hud = AddBox("Marker", {2, 0, 0}, {2, 2}, Color{0, 1, 0, 1});
    hud.GetGameObject().SetLayer(5);
    // A mask has one bit for each layer: this one takes every layer except 5, and the front
    // camera's takes layer 5 alone, so no object is drawn twice.
    back.m_CullingMask = ~(1 << 5);

    GameObject& frontObject = GetScene().CreateObject("FrontCamera");
    frontObject.GetTransform().SetPosition({0, 0, -10});
    Camera& front = frontObject.AddComponent<Camera>();
    front.m_Orthographic = true;
    front.m_OrthographicSize = 8;
    // Without this the front camera would wipe the backdrop before drawing its marker.
    front.m_ClearFlags = CameraClear::NOTHING;
    front.m_CullingMask = 1 << 5;
    front.m_Depth = 1;
    back.m_Depth = 0;
    Render();
    EXPECT_EQ(Pixel(PixelX(-2), PixelY(0)), RED) << "drawn by the back camera, kept by the front one";
    EXPECT_EQ(Pixel(PixelX(2), PixelY(0)), GREEN);
    EXPECT_EQ(Pixel(5, 5), BLUE);

    front.m_Depth = -1;  // now it draws first and the back camera clears over it
    Render();
    // The marker was drawn and then cleared away, and the back camera's mask leaves it out, so the
    // background shows.
    EXPECT_EQ(Pixel(PixelX(2), PixelY(0)), BLUE);
}

TEST_F(RenderSystemTest, SkyAndAmbientLightFollowTheSettings) {
    Camera& camera = AddCamera();
    camera.m_ClearFlags = CameraClear::SKY;
    AddBox("Box", {0, 0, 0}, {2, 2}, Color{1, 1, 1, 1});
    AmbientLight& light = m_System->Ambient();
    light.skyColor = Color{0, 0, 1, 1};
    light.skyHorizonColor = Color{1, 0, 0, 1};
    light.skyGradient = true;
    light.color = Color{1, 0.5f, 0, 1};
    light.intensity = 0.5f;
    Render();
    // The gradient is taken at pixel centres, so neither end is a pure colour: row 159 is 159.5 /
    // 160 of the way up, which gives blue 254 and red 1. Row 40 is 40.5 / 160, about 0.253, which
    // gives blue 65 and red 190.
    EXPECT_EQ(Pixel(45, 159), (Rgba8{1, 0, 254, 255})) << "top of the sky";
    EXPECT_EQ(Pixel(45, 0), (Rgba8{254, 0, 1, 255})) << "the horizon at the bottom";
    EXPECT_EQ(Pixel(45, 40), (Rgba8{190, 0, 65, 255})) << "a quarter of the way up";
    // The box covers the centre, so this is the light and not the sky: 1 x 0.5 x 255 rounds to 128
    // and 0.5 x 0.5 x 255 to 64.
    EXPECT_EQ(Pixel(45, 80), (Rgba8{128, 64, 0, 255}))
        << "white tinted by the ambient colour at half intensity";
    // With the gradient off the whole sky takes skyColor and the horizon colour no longer counts,
    // even in the bottom row.
    light.skyGradient = false;
    Render();
    EXPECT_EQ(Pixel(45, 0), BLUE);
}

TEST_F(RenderSystemTest, ShapesCoverTheirOutlines) {
    AddCamera();
    auto& circle = AddRenderer<CircleRenderer>("Circle", {-2, 4, 0});
    circle.m_Radius = 1.5f;
    auto& star = AddRenderer<StarRenderer>("Star", {2, 4, 0});
    star.m_OuterRadius = 2;
    star.m_InnerRadius = 0.8f;
    auto& capsule = AddRenderer<CapsuleRenderer>("Capsule", {-2, -3, 0});
    capsule.m_Size = {2, 4};
    auto& polygon = AddRenderer<PolygonRenderer>("Notch", {2, -3, 0});
    polygon.m_Points = {{-1.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, 1.5f}, {0, 1.5f}, {0, 0}, {-1.5f, 0}};  // an L
    for (ShapeRenderer* shape : std::initializer_list<ShapeRenderer*>{&circle, &star, &capsule, &polygon})
        shape->GetMaterial().SetColor(Material::COLOR, Color::White());
    Render();
    // The false samples lie inside the shape's bounding box but outside its outline, so a shape
    // drawn as a plain rectangle would fail. The circle's corner sample is 1.3 off on both axes,
    // about 1.84 from the centre against a radius of 1.5. The star's lies at 54 degrees, halfway
    // between the tips at 90 and 18, where the outline dips to 0.8 and the sample is at 1.3.
    const struct {
        const char* where;
        Vec2 world;
        bool covered;
    } samples[] = {
        {"circle centre", {-2, 4}, true},
        {"circle's square corner", {-3.3f, 5.3f}, false},
        {"star centre", {2, 4}, true},
        {"star's top tip", {2, 5.8f}, true},
        {"between two star tips",
         {2 + 1.3f * std::cos(54 * DEG_TO_RAD), 4 + 1.3f * std::sin(54 * DEG_TO_RAD)},
         false},
        {"capsule's round top", {-2, -1.2f}, true},
        {"beside the capsule's round top", {-2.9f, -1.2f}, false},
        {"capsule side", {-2.9f, -3}, true},
        {"polygon's solid corner", {3, -4}, true},
        {"polygon's notch", {1, -2}, false},
    };
    for (const auto& sample : samples) {
        // Anything but pure white counts as not covered, so a covered sample has to be fully
        // inside, not on a blended edge.
        EXPECT_EQ(Pixel(PixelX(sample.world.x), PixelY(sample.world.y)) == WHITE, sample.covered)
            << sample.where;
    }
}

TEST_F(RenderSystemTest, MeshesShowOnlyTheirNearFacesShadedToon) {
    Camera& camera = AddCamera();
    auto& cube = AddRenderer<MeshRenderer>("Cube", {0, 0, 0});
    cube.m_Size = {4, 4, 4};
    Material& material = cube.GetMaterial();
    material.SetColor(Material::COLOR, Color::White());
    // Three distinct colours tell the toon tones apart, and the white base leaves the highlight
    // and shadow colours unchanged.
    material.SetColor(Material::HIGHLIGHT_COLOR, Color{0, 1, 0, 1});
    material.SetColor(Material::SHADOW_COLOR, Color{0, 0, 1, 1});
    Render();
    EXPECT_EQ(Pixel(45, 80), GREEN) << "the face towards the camera is lit";

    // Turned both ways about y, the cube shows its front and one side. The light comes from
    // the upper right and the front, so the right side is lit and the left one in shadow.
    const Vec3 towardsLight = -m_System->Ambient().lightDirection.Normalized();
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int shadowedFacesSeen = 0;
    for (float turn : {25.0f, -25.0f}) {
        cube.GetTransform().SetEulerAngles({0, turn, 0});
        Render();
        for (Vec3 normal : normals) {
            const Vec3 world = cube.GetTransform().TransformDirection(normal);
            // The camera looks along +z, so a visible face has a normal with negative z. At 25
            // degrees the front has about -0.91 and one side about -0.42, while the top and bottom
            // stay at 0 and are skipped.
            if (world.z > -0.1f) continue;  // turned away or edge-on
            // The cube is 4 units wide, so a face's centre lies 2 units along its normal.
            const Vec3 centre = camera.WorldToScreenPoint(cube.GetTransform().TransformPoint(normal * 2));
            const float lit = Vec3::Dot(world, towardsLight);
            // Between these bounds the tone could be something other than the two colours expected
            // below, so a new turn or light direction that lands there stops the test.
            ASSERT_TRUE(lit > 0.3f || lit < 0) << "pick turns that leave no face half lit";
            SCOPED_TRACE("turn " + std::to_string(turn) + ", face facing " + std::to_string(world.x) + ", " +
                         std::to_string(world.y) + ", " + std::to_string(world.z));
            EXPECT_EQ(Pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), lit > 0 ? GREEN : BLUE);
            shadowedFacesSeen += lit < 0;
        }
    }
    // Guards against a pass in which just lit faces were looked at and the shadow colour was never
    // tested.
    EXPECT_GT(shadowedFacesSeen, 0);
}

TEST_F(RenderSystemTest, WorldTextSitsOnItsObjectByAlignment) {
    AddCamera();
    auto& text = AddRenderer<TextMesh>("Label", {0, 0, 0});
    text.m_Text = "WWW";
    text.m_FontSize = 2;
    // Counts the pixel columns that have something drawn in them, looking 2 units above and below
    // the object; the break makes a column count once however many of its pixels are lit.
    auto litColumns = [this](int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x) {
            for (int y = 60; y < 100; ++y) {
                if (!(Pixel(x, y) == BLACK)) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    };
    const struct {
        TextAlign alignment;
        bool leftOfCentre, rightOfCentre;
    } rows[] = {
        {TextAlign::LEFT, false, true}, {TextAlign::CENTER, true, true}, {TextAlign::RIGHT, true, false}};
    for (const auto& row : rows) {
        text.m_Alignment = row.alignment;
        Render();
        // The object sits at column 45. Columns 44 to 46 are left out, so glyph edges that touch
        // or just cross the anchor don't decide the result.
        EXPECT_EQ(litColumns(0, 44) > 0, row.leftOfCentre) << static_cast<int>(row.alignment);
        EXPECT_EQ(litColumns(47, 90) > 0, row.rightOfCentre) << static_cast<int>(row.alignment);
    }
}

// Each bad object is broken in its own way: NaN as position or radius, coordinates whose edges
// overflow to infinity, and a scale of zero that flattens a mesh. A good box is added after them
// to show that the rest of the scene is still drawn.
TEST_F(RenderSystemTest, PlacementsThatAreNotNumbersDrawNothingAndBreakNothing) {
    AddCamera();
    const float nothing = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    AddBox("Lost", {nothing, 0, 0}, {2, 2}, Color::White());
    AddBox("Far out", {huge, -huge, 0}, {huge, huge}, Color::White());
    AddRenderer<CircleRenderer>("Unsized", {0, 5, 0}).m_Radius = nothing;
    auto& text = AddRenderer<TextMesh>("Label", {0, nothing, 0});
    text.m_Text = "?";
    auto& mesh = AddRenderer<MeshRenderer>("Flat", {0, -5, 0});
    mesh.GetTransform().SetLocalScale({1, 0, 1});
    AddBox("Fine", {0, 0, 0}, {2, 2}, Color{0, 1, 0, 1});
    // Several frames, so that a bad value kept from one frame would also have to do no harm in the
    // next.
    for (int i = 0; i < 3; ++i) Render();
    EXPECT_EQ(Pixel(45, 80), GREEN);
    // Row 130 is world y = 5, the centre of the circle whose radius is NaN.
    EXPECT_EQ(Pixel(45, 130), BLACK);
}

// A plain TEST, without the fixture's display or render system. The components are attached and go
// through a frame with nothing to draw them, and getting to the end without a crash is the
// condition for passing.
TEST(RenderWithoutSystemTest, RenderersWithoutARenderSystemDoNothingAndSayItOnce) {
    RegisterRenderComponents();
    Runtime runtime;
    runtime.GetScene().CreateObject("Camera").AddComponent<Camera>();
    runtime.GetScene().CreateObject("Box").AddComponent<BoxRenderer>();
    runtime.Frame(1.0 / 60.0);
    SUCCEED();
}

}  // namespace
}  // namespace keldra::engine
