/*
 * Turns rectangles, images and convex polygons into indexed triangles and hands them to the
 * backend's DrawTriangles. Rectangles and images share one four-corner path and differ only in the
 * texture. Polygons become a fan around their first point, built on the stack when small and on
 * the heap otherwise.
 */
#include "engine/render/Painter.h"

#include <vector>

namespace keldra::engine {

namespace {
// Polygons this small (nearly all of them) are triangulated on the stack; drawing must not
// allocate every frame.
constexpr size_t STACK_POLYGON_POINTS = 32;

void FillQuad(Painter& painter, PixelRect rect, Color color, const Texture* texture) {
    // Bottom corners take v = 1 and top corners v = 0, because images are stored from the top row
    // down while target y goes up.
    const PaintVertex vertices[4] = {
        {{rect.x, rect.y}, color, {0, 1}},
        {{rect.x + rect.width, rect.y}, color, {1, 1}},
        {{rect.x + rect.width, rect.y + rect.height}, color, {1, 0}},
        {{rect.x, rect.y + rect.height}, color, {0, 0}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    painter.DrawTriangles(vertices, indices, texture);
}

// Writes (pointCount - 2) * 3 indices, which the caller must have room for: five points give
// 0,1,2, 0,2,3 and 0,3,4.
void FanIndices(size_t pointCount, int* indices) {
    for (size_t i = 1; i + 1 < pointCount; ++i) {
        *indices++ = 0;
        *indices++ = static_cast<int>(i);
        *indices++ = static_cast<int>(i + 1);
    }
}
}  // namespace

void Painter::FillRect(PixelRect rect, Color color) {
    FillQuad(*this, rect, color, nullptr);
}

void Painter::DrawImage(const Texture& texture, PixelRect rect, Color tint) {
    FillQuad(*this, rect, tint, &texture);
}

void Painter::FillPolygon(std::span<const Vec2> points, Color color) {
    // Also keeps the unsigned size() - 2 below from wrapping round.
    if (points.size() < 3) return;
    const size_t indexCount = (points.size() - 2) * 3;
    if (points.size() <= STACK_POLYGON_POINTS) {
        PaintVertex vertices[STACK_POLYGON_POINTS];
        int indices[(STACK_POLYGON_POINTS - 2) * 3];
        for (size_t i = 0; i < points.size(); ++i) vertices[i] = {points[i], color, {0, 0}};
        FanIndices(points.size(), indices);
        DrawTriangles(std::span(vertices, points.size()), std::span(indices, indexCount), nullptr);
        return;
    }
    std::vector<PaintVertex> vertices;
    vertices.reserve(points.size());
    for (Vec2 p : points) vertices.push_back({p, color, {0, 0}});
    std::vector<int> indices(indexCount);
    FanIndices(points.size(), indices.data());
    DrawTriangles(vertices, indices, nullptr);
}

}  // namespace keldra::engine
