/*
 * Collects a shape's corners in object space, places them in texture tiles, and hands the result
 * to a draw list as one item. Begin sets the transform, texture and mapping and empties the
 * buffers; AddPolygon and AddTriangles may then be called repeatedly, and Finish projects what
 * they gathered. Geometry that fits in one copy of the texture keeps its shared corners, while
 * anything wider is cut per triangle at the tile edges. The member buffers double as scratch
 * space, so one builder handles one shape at a time.
 */
#include "engine/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace keldra::engine {

namespace {
// Slack, in tiles, for rounding at tile edges: a coordinate of 2.00001 counts as 2 and does not
// open a third column for a sliver.
constexpr float TILE_EPSILON = 1e-4f;
}  // namespace

// The texture pointer is only stored here and is passed on in Finish, so it must stay valid until
// then. Clearing the vectors keeps their capacity for the next shape.
void ShapeBuilder::Begin(const Mat4& localToWorld, const Texture* texture, TextureMapping mapping) {
    m_LocalToWorld = localToWorld;
    m_Texture = texture;
    m_Mapping = mapping;
    m_Points.clear();
    m_TexCoords.clear();
    m_Colors.clear();
    m_Indices.clear();
}

// Scale comes before offset, so the offset is in tiles: u 0.5 with scale 4 and offset 0.25 lands
// at 2.25.
ShapeBuilder::Vertex ShapeBuilder::MakeVertex(Vec3 point, Vec2 uv) const {
    return {point,
            {uv.x * m_Mapping.scale.x + m_Mapping.offset.x, uv.y * m_Mapping.scale.y + m_Mapping.offset.y}};
}

bool ShapeBuilder::FitsOneTile(std::span<const Vertex> vertices, Vec2& cell) const {
    cell = {0, 0};
    if (m_Texture == nullptr || vertices.empty()) return true;
    float minU = vertices[0].tile.x, maxU = minU, minV = vertices[0].tile.y, maxV = minV;
    for (const Vertex& vertex : vertices) {
        minU = std::min(minU, vertex.tile.x);
        maxU = std::max(maxU, vertex.tile.x);
        minV = std::min(minV, vertex.tile.y);
        maxV = std::max(maxV, vertex.tile.y);
    }
    cell = {std::floor(minU + TILE_EPSILON), std::floor(minV + TILE_EPSILON)};
    return maxU - cell.x <= 1 + TILE_EPSILON && maxV - cell.y <= 1 + TILE_EPSILON;
}

void ShapeBuilder::AddPolygon(std::span<const Vec3> points, std::span<const Vec2> uv, Color color) {
    if (points.size() < 3 || uv.size() < points.size()) return;
    m_Clip[0].clear();
    for (size_t i = 0; i < points.size(); ++i) m_Clip[0].push_back(MakeVertex(points[i], uv[i]));
    Vec2 cell;
    if (FitsOneTile(m_Clip[0], cell)) {
        // Shared corners keep a rectangle as two triangles over four points, the form the
        // software renderer fills as a rectangle.
        EmitPolygon(m_Clip[0], cell, color);
        return;
    }
    // AddTiledTriangle overwrites both m_Clip buffers, so the corners must move to m_Polygon
    // before the first triangle is cut.
    m_Polygon.assign(m_Clip[0].begin(), m_Clip[0].end());
    for (size_t i = 1; i + 1 < m_Polygon.size(); ++i)
        AddTiledTriangle(m_Polygon[0], m_Polygon[i], m_Polygon[i + 1], color);
}

void ShapeBuilder::AddTriangles(std::span<const Vec3> points, std::span<const Vec2> uv,
                                std::span<const int> indices, Color color) {
    if (uv.size() < points.size()) return;
    const int count = static_cast<int>(points.size());
    m_Polygon.clear();
    for (size_t i = 0; i < points.size(); ++i) m_Polygon.push_back(MakeVertex(points[i], uv[i]));
    Vec2 cell;
    const bool oneTile = FitsOneTile(m_Polygon, cell);
    // Incoming indices count from this call's first point, so they are shifted past earlier
    // points: with 4 already stored, index 2 becomes 6.
    const int base = static_cast<int>(m_Points.size());
    if (oneTile) {
        for (const Vertex& vertex : m_Polygon) AppendVertex(vertex, cell, color);
    }
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A bad index drops just its own triangle; the rest are still added. One or two leftover
        // indices at the end are ignored.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        if (oneTile) {
            m_Indices.insert(m_Indices.end(), {base + a, base + b, base + c});
        } else {
            AddTiledTriangle(m_Polygon[static_cast<size_t>(a)], m_Polygon[static_cast<size_t>(b)],
                             m_Polygon[static_cast<size_t>(c)], color);
        }
    }
}

void ShapeBuilder::AppendVertex(const Vertex& vertex, Vec2 cell, Color color) {
    m_Points.push_back(vertex.local);
    const Vec2 inTile = vertex.tile - cell;
    // Tiles count v upwards but the stored coordinate runs down: tile (2.25, 3.25) in cell (2, 3)
    // becomes (0.25, 0.75).
    m_TexCoords.push_back({inTile.x, 1 - inTile.y});
    m_Colors.push_back(color);
}

// Fans from the first corner, so the polygon must be convex. Five corners give (0,1,2), (0,2,3)
// and (0,3,4), offset by `base`.
void ShapeBuilder::EmitPolygon(std::span<const Vertex> polygon, Vec2 cell, Color color) {
    const int base = static_cast<int>(m_Points.size());
    for (const Vertex& vertex : polygon) AppendVertex(vertex, cell, color);
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
        m_Indices.insert(m_Indices.end(), {base, base + i, base + i + 1});
}

void ShapeBuilder::AddTiledTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Color color) {
    // The tile range is half-open. A triangle spanning u 0.5 to 2.0 gives firstU 0 and lastU 2, so
    // columns 0 and 1 are visited.
    const int firstU = static_cast<int>(std::floor(std::min({a.tile.x, b.tile.x, c.tile.x}) + TILE_EPSILON));
    const int lastU = static_cast<int>(std::ceil(std::max({a.tile.x, b.tile.x, c.tile.x}) - TILE_EPSILON));
    const int firstV = static_cast<int>(std::floor(std::min({a.tile.y, b.tile.y, c.tile.y}) + TILE_EPSILON));
    const int lastV = static_cast<int>(std::ceil(std::max({a.tile.y, b.tile.y, c.tile.y}) - TILE_EPSILON));
    // The limit applies to each triangle's bounding range: 16 by 16 tiles are still cut, 17 by 16
    // are not.
    if (static_cast<long>(lastU - firstU) * (lastV - firstV) > MAX_TILES) {
        const Vertex polygon[3] = {a, b, c};
        EmitPolygon(polygon, {0, 0}, color);  // stretched: clamped by the renderer
        return;
    }
    // Cut the triangle along every tile edge it crosses, so each piece maps into one copy of
    // the texture (renderers clamp texture coordinates rather than repeat them).
    auto interpolate = [](const Vertex& p, const Vertex& q, float t) {
        return Vertex{Vec3::Lerp(p.local, q.local, t), Vec2::Lerp(p.tile, q.tile, t)};
    };
    // Keeps the part of a convex polygon on one side of a tile edge. `in` and `out` must be
    // different buffers, since `out` is cleared first. An empty `in` gives an empty `out`.
    auto clip = [&](std::vector<Vertex>& in, std::vector<Vertex>& out, int axis, float limit,
                    bool keepAbove) {
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const Vertex& p = in[i];
            const Vertex& q = in[(i + 1) % in.size()];
            const float pd = (axis == 0 ? p.tile.x : p.tile.y) - limit;
            const float qd = (axis == 0 ? q.tile.x : q.tile.y) - limit;
            const bool pIn = keepAbove ? pd >= 0 : pd <= 0;
            const bool qIn = keepAbove ? qd >= 0 : qd <= 0;
            if (pIn) out.push_back(p);
            // The ends lie on different sides, so pd - qd cannot be zero. From 0.5 to 2.5 with
            // limit 1, pd is -0.5 and qd 1.5, so t is 0.25 and the new corner sits at 1.
            if (pIn != qIn) out.push_back(interpolate(p, q, pd / (pd - qd)));
        }
    };
    for (int u = firstU; u < lastU; ++u) {
        for (int v = firstV; v < lastV; ++v) {
            // Four cuts, left, right, bottom and top, swap between the two buffers and end in
            // m_Clip[0]. Each cell starts again from the whole triangle; cells of the bounding
            // range it misses end with fewer than three corners.
            m_Clip[0].assign({a, b, c});
            clip(m_Clip[0], m_Clip[1], 0, static_cast<float>(u), true);
            clip(m_Clip[1], m_Clip[0], 0, static_cast<float>(u + 1), false);
            clip(m_Clip[0], m_Clip[1], 1, static_cast<float>(v), true);
            clip(m_Clip[1], m_Clip[0], 1, static_cast<float>(v + 1), false);
            if (m_Clip[0].size() >= 3)
                EmitPolygon(m_Clip[0], {static_cast<float>(u), static_cast<float>(v)}, color);
        }
    }
}

bool ShapeBuilder::Finish(const CameraProjection& projection, DrawList& drawList, float depth,
                          int sortingOrder) {
    if (m_Indices.empty() || depth > projection.farPlane) return false;
    m_Screen.resize(m_Points.size());
    float minX = projection.width, maxX = 0, minY = projection.height, maxY = 0;
    for (size_t i = 0; i < m_Points.size(); ++i) {
        // The depth test below is negated so that a NaN fails it too, and the sum lets one
        // isfinite call catch a bad value in any coordinate.
        const Vec3 screen = projection.WorldToScreen(m_LocalToWorld.TransformPoint(m_Points[i]));
        // Partly behind the camera (or placed nowhere a number can say): not drawn at all.
        if (!(screen.z >= projection.nearPlane) || !std::isfinite(screen.x + screen.y + screen.z))
            return false;
        m_Screen[i] = screen;
        minX = std::min(minX, screen.x);
        maxX = std::max(maxX, screen.x);
        minY = std::min(minY, screen.y);
        maxY = std::max(maxY, screen.y);
    }
    if (maxX < 0 || maxY < 0 || minX > projection.width || minY > projection.height) return false;
    // The item is opened only after every point has passed, so a dropped shape leaves nothing
    // half-written in the draw list.
    drawList.BeginItem(depth, sortingOrder, m_Texture);
    for (size_t i = 0; i < m_Points.size(); ++i) {
        drawList.AddVertex(PaintVertex{m_Screen[i].XY(), m_Colors[i], m_TexCoords[i]});
    }
    for (size_t i = 0; i + 2 < m_Indices.size(); i += 3)
        drawList.AddTriangle(m_Indices[i], m_Indices[i + 1], m_Indices[i + 2]);
    return true;
}

}  // namespace keldra::engine
