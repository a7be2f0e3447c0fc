#pragma once
// Turns a shape's polygons, given in its object space, into one draw-list item: texture
// coordinates tiled by the material's scale and offset, every point projected through the
// camera (perspective divide), and the whole shape dropped when any of it lies behind the near
// plane or all of it is off screen. Holds its buffers across frames.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace keldra::engine {

class DrawList;
struct CameraProjection;

struct TextureMapping {
    Vec2 scale{1, 1};
    Vec2 offset;
};

class ShapeBuilder {
public:
    // More tiles than this on one shape and the texture is stretched instead of tiled.
    static constexpr int MAX_TILES = 256;

    void Begin(const Mat4& localToWorld, const Texture* texture, TextureMapping mapping = {});
    // `uv` is the point's place in the shape's own 0..1 box (x right, y up); the mapping is
    // applied here. A convex polygon is fanned from its first point.
    void AddPolygon(std::span<const Vec3> points, std::span<const Vec2> uv, Color color);
    void AddTriangles(std::span<const Vec3> points, std::span<const Vec2> uv, std::span<const int> indices,
                      Color color);
    // Adds the shape to the draw list; false when it was dropped.
    bool Finish(const CameraProjection& projection, DrawList& drawList, float depth, int sortingOrder);

private:
    struct Vertex {
        Vec3 local;
        Vec2 tile;  // texture position in tiles (mapping applied, y up)
    };
    bool FitsOneTile(std::span<const Vertex> vertices, Vec2& cell) const;
    void AppendVertex(const Vertex& vertex, Vec2 cell, Color color);
    void AddTiledTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Color color);
    void EmitPolygon(std::span<const Vertex> polygon, Vec2 cell, Color color);
    Vertex MakeVertex(Vec3 point, Vec2 uv) const;

    Mat4 m_LocalToWorld;
    const Texture* m_Texture = nullptr;
    TextureMapping m_Mapping;
    std::vector<Vec3> m_Points;     // object space
    std::vector<Vec2> m_TexCoords;  // final, within one tile, v down
    std::vector<Color> m_Colors;
    std::vector<int> m_Indices;
    std::vector<Vec3> m_Screen;
    std::vector<Vertex> m_Clip[2];
    std::vector<Vertex> m_Polygon;
};

}  // namespace keldra::engine
