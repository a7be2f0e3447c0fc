#pragma once
// The one drawing surface everything is painted through: the world's shapes (already projected
// by the camera) and the UI canvas. Coordinates are target pixels with the origin at the
// bottom-left and y up, the same as screen input, so nothing above this layer flips y.
//
// Backends: SdlPainter over an SDL_Renderer (a window's, or SDL's software renderer drawing
// into a surface when headless); tests use a recording fake.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace keldra::engine {

// Pixels: left, bottom, width, height.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

struct PaintVertex {
    Vec2 position;  // target pixels, bottom-left origin
    Color color;    // multiplied with the texture (or the colour itself without one)
    Vec2 uv;        // texture coordinates 0..1, v down the image as stored
};

// A texture owned by the painter's backend. Shared so that sprites and materials may hold it.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

enum class TextAlign { LEFT, CENTER, RIGHT };

struct TextStyle {
    float size = 36;  // pixel height of the font
    Color color = Color::White();
    bool bold = false;
    // A font file of the painter's font folder ("Comfortaa-Bold.ttf"); empty for the default
    // face, regular or bold. Borrowed for the call.
    std::string_view font;
    float outlineWidth = 0;  // pixels; 0 for none
    Color outlineColor = Color::Black();
};

class Painter {
public:
    virtual ~Painter() = default;

    virtual int TargetWidth() const = 0;
    virtual int TargetHeight() const = 0;

    // Replaces everything inside the current clip (the whole target without one) with `color`.
    virtual void Clear(Color color) = 0;
    // Triangles given by index triples into `vertices`; `texture` may be null.
    virtual void DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                               const Texture* texture) = 0;
    // Everything drawn until the matching PopClip is cut to the rectangle (nested clips intersect).
    virtual void PushClip(PixelRect rect) = 0;
    virtual void PopClip() = 0;

    // Images from PNG or SVG files; cached by path. An error names the file.
    virtual Result<TexturePtr> LoadTexture(const std::string& path) = 0;
    // RGBA8 pixels, rows from the top.
    virtual TexturePtr CreateTexture(int width, int height, std::span<const uint8_t> rgba) = 0;

    // Text in one line at `size` pixels; measuring never draws.
    virtual Vec2 MeasureText(std::string_view utf8, const TextStyle& style) = 0;
    // Draws one line with the bottom-left corner of its line box (MeasureText's extent, which
    // includes the font's descent below the baseline) at `origin`.
    virtual void DrawText(std::string_view utf8, Vec2 origin, const TextStyle& style) = 0;

    // Convenience over DrawTriangles.
    void FillRect(PixelRect rect, Color color);
    void FillPolygon(std::span<const Vec2> convexPoints, Color color);
    // The whole texture stretched over `rect`, multiplied by `tint`.
    void DrawImage(const Texture& texture, PixelRect rect, Color tint = Color::White());
};

}  // namespace keldra::engine
