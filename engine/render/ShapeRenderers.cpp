/*
 * Builds the outline of each flat shape around its object's origin and passes it to DrawFlat, with
 * a triangle list where the outline may be concave. Circles and capsules without a set segment
 * count take one from their size on screen, so it follows camera and scale. Polygons are
 * triangulated by ear clipping, and the result is kept until their points change; the other shapes
 * are rebuilt on each Draw.
 */
#include "engine/render/ShapeRenderers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace keldra::engine {

namespace {

constexpr int MIN_ROUND_SEGMENTS = 12;
constexpr int MAX_ROUND_SEGMENTS = 96;
// Bounds the cost of TriangulatePolygon, whose crossing test alone compares about 130,000 edge
// pairs at 512 points.
constexpr size_t MAX_POLYGON_POINTS = 512;
constexpr int MAX_STAR_POINTS = 256;

// Shoelace sum: positive for counter-clockwise points, negative for clockwise. A counter-clockwise
// unit square gives 1.
float SignedArea(std::span<const Vec2> points) {
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i)
        area += Vec2::Cross(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear touching another
// corner is refused.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

// True only for a proper crossing, where each segment's ends lie strictly on opposite sides of the
// other. Touching ends and collinear overlaps do not count.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Vec2::Cross(b - a, c - a), d2 = Vec2::Cross(b - a, d - a);
    const float d3 = Vec2::Cross(d - c, a - c), d4 = Vec2::Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool CrossesItself(std::span<const Vec2> points) {
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        // Starts two edges on, because edges i and i + 1 share a corner. A triangle therefore has
        // no pair to test.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) return true;
        }
    }
    return false;
}

// How many pixels a world length at the renderer's position spans, with its scale.
float PixelsFor(const RenderContext& context, const Transform& transform, float length) {
    const Vec3 scale = transform.LossyScale();
    const float depth = context.projection.WorldToView(transform.Position()).z;
    // The larger axis decides, so a stretched circle gets enough segments for its long side; fabs
    // keeps mirrored scales positive. Length 2 at scale (-3, 1) counts as 6 world units.
    return length * std::max(std::fabs(scale.x), std::fabs(scale.y)) *
           context.projection.PixelsPerUnit(depth);
}

}  // namespace

// Growing with the square root keeps the gap between chord and true arc near 0.3 pixels between
// the limits. A radius of 100 pixels gives 40 segments; 9 or less gives 12, and 576 or more gives
// 96.
int RoundSegments(float radiusPixels) {
    // Written negated so that NaN takes the minimum along with zero and negative radii.
    if (!(radiusPixels > 0)) return MIN_ROUND_SEGMENTS;
    return std::clamp(static_cast<int>(std::sqrt(radiusPixels) * 4), MIN_ROUND_SEGMENTS, MAX_ROUND_SEGMENTS);
}

// On success there are n - 2 triangles, indexing the caller's points and wound counter-clockwise
// whichever way the input ran. On failure `triangles` is left empty, which PolygonRenderer relies
// on to draw nothing.
bool TriangulatePolygon(std::span<const Vec2> points, std::vector<int>& triangles) {
    triangles.clear();
    const size_t n = points.size();
    if (n < 3 || n > MAX_POLYGON_POINTS || CrossesItself(points)) return false;
    // Ear clipping on a counter-clockwise copy of the index ring.
    std::vector<int> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<int>(i);
    // The corner test and InsideTriangle both assume counter-clockwise order; only the indices are
    // turned round, not the points.
    if (SignedArea(points) < 0) std::reverse(ring.begin(), ring.end());
    size_t guard = 0;
    // Each pass removes one corner or leaves the loop, so n - 3 passes are enough; the guard is a
    // second bound.
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                      ic = ring[(i + 1) % ring.size()];
            const Vec2 a = points[static_cast<size_t>(ia)], b = points[static_cast<size_t>(ib)],
                       c = points[static_cast<size_t>(ic)];
            if (Vec2::Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (int other : ring) {
                if (other == ia || other == ib || other == ic) continue;
                if (InsideTriangle(points[static_cast<size_t>(other)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            // The ring has changed, so neighbours must be looked up afresh from its start.
            break;
        }
        if (!clipped) {
            // Only collinear corners remain: fan what is left, it has no area to get wrong.
            break;
        }
    }
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        triangles.insert(triangles.end(), {ring[0], ring[i], ring[i + 1]});
    return true;
}

void BoxRenderer::Draw(RenderContext& context) {
    const float halfWidth = m_Size.x * 0.5f, halfHeight = m_Size.y * 0.5f;
    const Vec2 corners[4] = {{-halfWidth, -halfHeight},
                             {halfWidth, -halfHeight},
                             {halfWidth, halfHeight},
                             {-halfWidth, halfHeight}};
    DrawFlat(context, corners, {});
}

void CircleRenderer::Draw(RenderContext& context) {
    // A set count of 3 or more wins, up to 384; anything lower means automatic.
    const int segments = m_Segments > 2 ? std::min(m_Segments, MAX_ROUND_SEGMENTS * 4)
                                        : RoundSegments(PixelsFor(context, GetTransform(), m_Radius));
    m_Outline.resize(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        m_Outline[static_cast<size_t>(i)] = {std::cos(angle) * m_Radius, std::sin(angle) * m_Radius};
    }
    DrawFlat(context, m_Outline, {});
}

void CapsuleRenderer::Draw(RenderContext& context) {
    // The height includes both round ends: size (1, 2) gives radius 0.5 and centres at +0.5 and
    // -0.5. When the height is no more than the width, `straight` is 0 and a circle of that width
    // remains.
    const float radius = std::max(0.0f, m_Size.x * 0.5f);
    const float straight = std::max(0.0f, m_Size.y * 0.5f - radius);
    // RoundSegments counts a whole circle and each end is half of one, hence the division.
    const int perEnd = m_Segments > 1
                           ? std::min(m_Segments, MAX_ROUND_SEGMENTS)
                           : std::max(6, RoundSegments(PixelsFor(context, GetTransform(), radius)) / 2);
    m_Outline.clear();
    for (int end = 0; end < 2; ++end) {
        const float centre = end == 0 ? straight : -straight;
        // Both ends of each half circle are included, so the long sides come from joining one half
        // to the next. Six segments per end make 14 points.
        for (int i = 0; i <= perEnd; ++i) {
            const float angle =
                PI * (static_cast<float>(i) / static_cast<float>(perEnd) + static_cast<float>(end));
            m_Outline.push_back({std::cos(angle) * radius, centre + std::sin(angle) * radius});
        }
    }
    DrawFlat(context, m_Outline, {});
}

void PolygonRenderer::Draw(RenderContext& context) {
    if (m_Points != m_Triangulated) {
        // Stored before triangulating, so a polygon that fails is not tried again every frame,
        // only once its points change.
        m_Triangulated = m_Points;
        if (!TriangulatePolygon(m_Points, m_Triangles) && !m_ReportedBadPolygon) {
            LogError(GetGameObject().Name(), ": PolygonRenderer m_Points (", m_Points.size(),
                     " points) is not a simple polygon of 3 to ", MAX_POLYGON_POINTS, " points; not drawn");
            m_ReportedBadPolygon = true;
        }
    }
    if (m_Triangles.empty()) return;
    DrawFlat(context, m_Points, m_Triangles);
}

void StarRenderer::Draw(RenderContext& context) {
    const int points = std::clamp(m_PointCount, 2, MAX_STAR_POINTS);
    const size_t corners = static_cast<size_t>(points) * 2;
    // The centre first, then the rim: a star is a fan around its centre.
    m_Outline.resize(corners + 1);
    m_Outline[0] = {0, 0};
    for (size_t i = 0; i < corners; ++i) {
        const float radius = i % 2 == 0 ? m_OuterRadius : m_InnerRadius;
        // The first tip points straight up. Five points give ten corners, 36 degrees apart,
        // alternating between outer and inner radius.
        const float angle = PI * 0.5f + PI * static_cast<float>(i) / static_cast<float>(points);
        m_Outline[i + 1] = {std::cos(angle) * radius, std::sin(angle) * radius};
    }
    m_Triangles.clear();
    for (size_t i = 0; i < corners; ++i) {
        // The modulo closes the rim: with ten corners the last triangle is (0, 10, 1).
        m_Triangles.insert(m_Triangles.end(),
                           {0, static_cast<int>(i + 1), static_cast<int>((i + 1) % corners + 1)});
    }
    DrawFlat(context, m_Outline, m_Triangles);
}

}  // namespace keldra::engine
