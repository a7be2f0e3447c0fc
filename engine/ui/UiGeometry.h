#pragma once
// Flat geometry of the UI: rectangles in canvas units and the 2D affine maps between a UI
// object's own space, its parent's space, the canvas and the screen.
#include <array>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace keldra::engine {

// Left-bottom corner and size; y up like everything else on screen.
struct UiRect {
    Vec2 min;
    Vec2 size;

    constexpr Vec2 Max() const { return min + size; }
    constexpr Vec2 Center() const { return min + size * 0.5f; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    constexpr bool operator==(const UiRect&) const = default;
    // Bottom-left, top-left, top-right, bottom-right: the order every corner helper uses.
    constexpr std::array<Vec2, 4> Corners() const {
        Vec2 max = Max();
        return {min, Vec2{min.x, max.y}, max, Vec2{max.x, min.y}};
    }
};

// p' = origin + axisX * p.x + axisY * p.y. The axes carry rotation and scale, so a UI object
// turned about y (a card flip) simply narrows.
struct UiAffine {
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
    Vec2 origin;

    constexpr Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return axisX * v.x + axisY * v.y; }
    // This map after `inner`: (this * inner).Apply(p) == Apply(inner.Apply(p)).
    constexpr UiAffine operator*(const UiAffine& inner) const {
        return {ApplyVector(inner.axisX), ApplyVector(inner.axisY), Apply(inner.origin)};
    }
    constexpr bool operator==(const UiAffine&) const = default;

    static constexpr UiAffine Scaling(float scale) { return {{scale, 0}, {0, scale}, {}}; }

    // False when the map squashes the plane onto a line (a zero scale): nothing maps back.
    bool Inverse(UiAffine& out) const {
        float determinant = Vec2::Cross(axisX, axisY);
        if (std::fabs(determinant) < 1e-12f) return false;
        float inverse = 1.0f / determinant;
        out.axisX = Vec2{axisY.y, -axisX.y} * inverse;
        out.axisY = Vec2{-axisY.x, axisX.x} * inverse;
        out.origin = -(out.axisX * origin.x + out.axisY * origin.y);
        return true;
    }
};

namespace ui {

// Axis-aligned box around mapped corners (clip rectangles are axis-aligned on the screen).
inline PixelRect BoundsOf(const std::array<Vec2, 4>& points) {
    Vec2 low = points[0], high = points[0];
    for (Vec2 p : points) {
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

inline PixelRect Intersect(PixelRect a, PixelRect b) {
    float left = std::fmax(a.x, b.x), bottom = std::fmax(a.y, b.y);
    float right = std::fmin(a.x + a.width, b.x + b.width), top = std::fmin(a.y + a.height, b.y + b.height);
    return {left, bottom, std::fmax(0.0f, right - left), std::fmax(0.0f, top - bottom)};
}

constexpr Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
constexpr Vec2 Scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace ui

}  // namespace keldra::engine
