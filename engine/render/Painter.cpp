#include "engine/render/Painter.h"

#include <vector>

namespace keldra::engine {

void Painter::FillRect(PixelRect rect, Color color) {
    const PaintVertex vertices[4] = {
        {{rect.x, rect.y}, color, {0, 1}},
        {{rect.x + rect.width, rect.y}, color, {1, 1}},
        {{rect.x + rect.width, rect.y + rect.height}, color, {1, 0}},
        {{rect.x, rect.y + rect.height}, color, {0, 0}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(vertices, indices, nullptr);
}

void Painter::FillPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    std::vector<PaintVertex> vertices;
    vertices.reserve(points.size());
    for (Vec2 p : points) vertices.push_back({p, color, {0, 0}});
    std::vector<int> indices;
    indices.reserve((points.size() - 2) * 3);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    DrawTriangles(vertices, indices, nullptr);
}

}  // namespace keldra::engine
