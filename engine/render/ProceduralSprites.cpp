/*
 * Computes small RGBA images in memory and builds the text keys that identify them. Circles and
 * rounded rectangles give FromDistance a signed distance function, which it turns into edge
 * coverage; soft dots and gradients fill their pixels directly. Make picks the function for a
 * recipe, and AppendKey writes the recipe fields that this shape uses. Sizes pass through
 * ClampSide in both, so recipes whose sizes clamp to the same value share a key as well as an
 * image size.
 */
#include "engine/render/ProceduralSprites.h"

#include <algorithm>
#include <cmath>

namespace keldra::engine {

namespace {

int ClampSide(int side) {
    return std::clamp(side, 1, ProceduralSprites::MAX_SIDE);
}

RgbaImage Blank(int width, int height) {
    RgbaImage image;
    image.width = ClampSide(width);
    image.height = ClampSide(height);
    // Zero bytes are transparent black. The clamped sides guarantee at least one pixel.
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
    return image;
}

void Put(RgbaImage& image, int x, int y, Color color) {
    // There is no bounds check here, so x and y must lie inside the image.
    uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4];
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128.
    pixel[0] = static_cast<uint8_t>(Clamp01(color.r) * 255.0f + 0.5f);
    pixel[1] = static_cast<uint8_t>(Clamp01(color.g) * 255.0f + 0.5f);
    pixel[2] = static_cast<uint8_t>(Clamp01(color.b) * 255.0f + 0.5f);
    pixel[3] = static_cast<uint8_t>(Clamp01(color.a) * 255.0f + 0.5f);
}

// White whose alpha is the pixel's coverage, from a signed distance (negative inside).
template <class Distance>
RgbaImage FromDistance(int width, int height, Distance distance) {
    RgbaImage image = Blank(width, height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Distance is measured at the pixel's centre. The edge itself gives 0.5, and the ramp
            // is one pixel wide, from 1 at half a pixel inside to 0 at half a pixel outside.
            const float coverage =
                Clamp01(0.5f - distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            Put(image, x, y, {1, 1, 1, coverage});
        }
    }
    return image;
}

}  // namespace

RgbaImage ProceduralSprites::Circle(int diameter) {
    // Uses the clamped diameter, so that the centre matches the image that Blank makes.
    const float radius = static_cast<float>(ClampSide(diameter)) * 0.5f;
    return FromDistance(diameter, diameter,
                        [radius](float x, float y) { return std::hypot(x - radius, y - radius) - radius; });
}

RgbaImage ProceduralSprites::RoundedRect(int width, int height, float cornerRadius) {
    const float halfWidth = static_cast<float>(ClampSide(width)) * 0.5f;
    const float halfHeight = static_cast<float>(ClampSide(height)) * 0.5f;
    // A radius beyond half the shorter side would turn the inner rectangle inside out: at 100 by
    // 40, a radius of 30 becomes 20.
    const float radius = Clamp(cornerRadius, 0.0f, std::min(halfWidth, halfHeight));
    return FromDistance(width, height, [=](float x, float y) {
        // Distance to a rectangle shrunk by the radius, then grown back round.
        const float dx = std::fabs(x - halfWidth) - (halfWidth - radius);
        const float dy = std::fabs(y - halfHeight) - (halfHeight - radius);
        const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        // Only one of the first two terms is nonzero: `outside` beyond the inner rectangle, the
        // negative one within it. For 64 by 64 with radius 12, the centre has dx = dy = -20,
        // giving 0 - 20 - 12 = -32, the true distance to the nearest side.
        return outside + std::min(std::max(dx, dy), 0.0f) - radius;
    });
}

RgbaImage ProceduralSprites::SoftDot(int diameter) {
    RgbaImage image = Blank(diameter, diameter);
    const float radius = static_cast<float>(image.width) * 0.5f;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float t = Clamp01(
                std::hypot(static_cast<float>(x) + 0.5f - radius, static_cast<float>(y) + 0.5f - radius) /
                radius);
            // Halfway out, t = 0.5 gives 1 - 0.25 * 2 = 0.5, and the slope is zero at both ends,
            // so no ring shows at the rim.
            const float falloff = 1 - t * t * (3 - 2 * t);  // smooth to zero at the rim
            Put(image, x, y, {1, 1, 1, falloff});
        }
    }
    return image;
}

RgbaImage ProceduralSprites::Gradient(int width, int height, Color top, Color bottom) {
    RgbaImage image = Blank(width, height);
    for (int y = 0; y < image.height; ++y) {
        // Dividing by height - 1 makes the last row exactly `bottom`; a single row takes `top`
        // instead of dividing by zero.
        const float t =
            image.height > 1 ? static_cast<float>(y) / static_cast<float>(image.height - 1) : 0.0f;
        const Color row = Color::Lerp(top, bottom, t);
        for (int x = 0; x < image.width; ++x) Put(image, x, y, row);
    }
    return image;
}

RgbaImage ProceduralSprites::Make(const ProceduralSpriteRecipe& recipe) {
    switch (recipe.shape) {
        case ProceduralShape::CIRCLE:
            return Circle(recipe.width);
        case ProceduralShape::ROUNDED_RECT:
            return RoundedRect(recipe.width, recipe.height, recipe.cornerRadius);
        case ProceduralShape::SOFT_DOT:
            return SoftDot(recipe.width);
        case ProceduralShape::GRADIENT:
            return Gradient(recipe.width, recipe.height, recipe.top, recipe.bottom);
    }
    // Reached only by a value outside the enum.
    return Circle(recipe.width);
}

void ProceduralSprites::AppendKey(const ProceduralSpriteRecipe& recipe, std::string& key) {
    // The comma keeps neighbouring numbers apart, so 1 then 23 differs from 12 then 3.
    auto number = [&key](long value) {
        key += std::to_string(value);
        key += ',';
    };
    auto color = [&number](Color c) {
        // Colours are keyed in the same 0 to 255 steps that Put stores.
        for (float channel : {c.r, c.g, c.b, c.a}) number(std::lround(Clamp01(channel) * 255.0f));
    };
    number(static_cast<long>(recipe.shape));
    number(ClampSide(recipe.width));
    switch (recipe.shape) {
        // Height is left out because these shapes are made from the width alone.
        case ProceduralShape::CIRCLE:
        case ProceduralShape::SOFT_DOT:
            break;
        case ProceduralShape::ROUNDED_RECT:
            number(ClampSide(recipe.height));
            // The radius is keyed in quarter pixels: 12 and 12.1 both give 48 and share one image.
            number(std::lround(recipe.cornerRadius * 4));
            break;
        case ProceduralShape::GRADIENT:
            number(ClampSide(recipe.height));
            color(recipe.top);
            color(recipe.bottom);
            break;
    }
}

}  // namespace keldra::engine
