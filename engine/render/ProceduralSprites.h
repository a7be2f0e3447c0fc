#pragma once
// Sprites made from code instead of files: a circle, a rounded rectangle, a soft dot (for
// particles and glows) and a vertical gradient. Shapes are white with smooth edges, so a tint
// colours them; the gradient carries its own colours.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace keldra::engine {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, rows from the top
};

enum class ProceduralShape { CIRCLE, ROUNDED_RECT, SOFT_DOT, GRADIENT };
template <>
struct EnumNames<ProceduralShape> {
    static constexpr std::pair<const char*, ProceduralShape> VALUES[] = {
        {"CIRCLE", ProceduralShape::CIRCLE},
        {"ROUNDED_RECT", ProceduralShape::ROUNDED_RECT},
        {"SOFT_DOT", ProceduralShape::SOFT_DOT},
        {"GRADIENT", ProceduralShape::GRADIENT}};
};

struct ProceduralSpriteRecipe {
    ProceduralShape shape = ProceduralShape::CIRCLE;
    int width = 64, height = 64;  // pixels
    float cornerRadius = 12;      // pixels, rounded rectangles
    Color top = Color::White();   // gradients
    Color bottom = Color::Black();
};

class ProceduralSprites {
public:
    static constexpr int MAX_SIDE = 1024;

    static RgbaImage Circle(int diameter);
    static RgbaImage RoundedRect(int width, int height, float cornerRadius);
    // Full in the middle, fading to nothing at the rim.
    static RgbaImage SoftDot(int diameter);
    static RgbaImage Gradient(int width, int height, Color top, Color bottom);
    static RgbaImage Make(const ProceduralSpriteRecipe& recipe);
    // Tells two descriptions apart (a cache key); equal for recipes that make the same image.
    static void AppendKey(const ProceduralSpriteRecipe& recipe, std::string& key);
};

}  // namespace keldra::engine
