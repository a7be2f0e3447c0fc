/*
 * Checks how a 9:16 picture is fitted into a window of another shape, how renderer names are read,
 * and how a software-drawn window behaves through two frames. The first two tests call free
 * functions with tables of values. The last one opens a real SDL window, draws, resizes it and
 * draws again, reading back both the coordinate mapping and the pixels. Window points count y
 * downwards and screen points count it upwards from the bottom of the picture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/WindowDisplay.h"

namespace keldra::engine {

// GoogleTest finds this by argument-dependent lookup, which does not search the unnamed namespace
// below, so it has to stand beside ViewportRect.
inline void PrintTo(const ViewportRect& rect, std::ostream* out) {
    *out << "{" << rect.x << ", " << rect.y << ", " << rect.width << "x" << rect.height << "}";
}

namespace {

TEST(LetterboxTest, TheNineBySixteenAreaIsCentredWithBarsOnTheLongSide) {
    const struct {
        const char* label;
        int width, height;
        ViewportRect expected;
    } rows[] = {
        {"exact", 540, 960, {0, 0, 540, 960}},
        {"exact, high density", 1080, 1920, {0, 0, 1080, 1920}},
        {"wide desktop", 1920, 1080, {656, 0, 608, 1080}},
        {"square", 1000, 1000, {218, 0, 563, 1000}},
        {"taller phone", 1080, 2400, {0, 240, 1080, 1920}},
        {"one pixel too wide", 541, 960, {0, 0, 540, 960}},
        {"minimised", 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LetterboxRect(row.width, row.height), row.expected) << row.label;
    }
}

TEST(LetterboxTest, RendererChoicesAndSoftwareGlNames) {
    EXPECT_EQ(ParseRendererChoice("software"), RendererChoice::SOFTWARE);
    EXPECT_EQ(ParseRendererChoice("gpu"), RendererChoice::GPU);
    EXPECT_EQ(ParseRendererChoice("auto"), RendererChoice::AUTO);
    // Matching is case-sensitive, and an unknown or empty word gives no value instead of a
    // default.
    EXPECT_EQ(ParseRendererChoice("GPU"), std::nullopt);
    EXPECT_EQ(ParseRendererChoice(""), std::nullopt);
    for (const char* name :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa Software Rasterizer", "GDI Generic"})
        EXPECT_TRUE(IsSoftwareGlRenderer(name)) << name;
    // "Mesa" occurs in both lists, so that word alone cannot decide.
    for (const char* name :
         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "Adreno (TM) 640"})
        EXPECT_FALSE(IsSoftwareGlRenderer(name)) << name;
}

// SDL's dummy video driver gives a window with a plain framebuffer and no GPU, which is
// exactly the machine the software path is for.
TEST(WindowDisplayTest, WithoutAGpuTheWindowIsDrawnInSoftwareAndMapsWindowPointsToTheScreen) {
    // Must come before Create, since SDL picks its video driver when video starts. The override
    // priority also beats a driver set in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    WindowOptions options;
    options.renderer = RendererChoice::SOFTWARE;
    auto display = WindowDisplay::Create(options);
    ASSERT_TRUE(display) << display.ErrorMessage();
    WindowDisplay& window = *display.Value();
    EXPECT_TRUE(window.IsSoftware());
    window.BeginFrame();
    EXPECT_EQ(window.Viewport(), (ViewportRect{0, 0, 540, 960}));
    EXPECT_EQ(window.GetPainter().TargetWidth(), 540);
    EXPECT_EQ(window.GetPainter().TargetHeight(), 960);
    window.GetPainter().Clear(Color{0, 0, 1, 1});
    window.EndFrame();
    // The window's top-left is the screen's top-left: pixel (0, 960) from the bottom.
    EXPECT_EQ(window.WindowToScreen({0, 0}), (Vec2{0, 960}));
    EXPECT_EQ(window.WindowToScreen({540, 960}), (Vec2{540, 0}));
    // x is 0.5 * 540 = 270; y is flipped, 960 - 0.25 * 960 = 720.
    EXPECT_EQ(window.NormalizedToScreen({0.5f, 0.25f}), (Vec2{270, 720}));

    // Made wider, the game keeps its 9:16 area in the middle with bars either side.
    SDL_SetWindowSize(window.NativeWindow(), 1000, 960);
    window.BeginFrame();
    // The bars share 1000 - 540 = 460 pixels, 230 on each side. Window x 100 therefore maps to 100
    // - 230 = -130, without clamping.
    EXPECT_EQ(window.Viewport(), (ViewportRect{230, 0, 540, 960}));
    EXPECT_EQ(window.GetPainter().TargetWidth(), 540);
    EXPECT_EQ(window.WindowToScreen({230, 0}), (Vec2{0, 960}));
    EXPECT_EQ(window.WindowToScreen({100, 480}).x, -130) << "a point on a bar is outside the screen";
    window.GetPainter().Clear(Color{0, 0, 1, 1});
    window.EndFrame();
    // Fetched only now because a resize invalidates a surface obtained earlier.
    SDL_Surface* pixels = SDL_GetWindowSurface(window.NativeWindow());
    ASSERT_NE(pixels, nullptr);
    auto windowPixel = [pixels](int x, int y) {
        // The pitch is in bytes and may include padding, hence the division by 4. The mask drops
        // the top byte, which carries no colour.
        return static_cast<const uint32_t*>(pixels->pixels)[y * pixels->pitch / 4 + x] & 0x00FFFFFFu;
    };
    EXPECT_EQ(windowPixel(100, 480), 0x000000u) << "bar";
    EXPECT_EQ(windowPixel(900, 480), 0x000000u) << "bar";
    EXPECT_EQ(windowPixel(500, 480), 0x0000FFu) << "the game's area";
    // The display goes before the hint is reset; the reference `window` is dangling from here on.
    display.Value().reset();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace keldra::engine
