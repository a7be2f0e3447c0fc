/*
 * Tidies outlines and cuts them into convex pieces, judging winding, convexity and ears by the
 * signs of cross products. ConvexPieces copies the points into a counter-clockwise ring, because
 * the ear and triangle tests read a positive turn as an outward corner, then sends convex rings to
 * the fan cut and the others to ear clipping. It does not call Simplify, so close or straight
 * points stay in unless the caller removes them first.
 */
#include "engine/physics/PolygonPieces.h"

#include <algorithm>
#include <cmath>

namespace keldra::engine::polygon {

namespace {
// Relative to the size of the corner, so a centimetre-scale outline is judged like a metre one.
constexpr float STRAIGHT_TOLERANCE = 1e-6f;

float Turn(Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, c - b);
}

bool IsStraight(Vec2 a, Vec2 b, Vec2 c) {
    // The cross product is both lengths times the sine of the turn, so the tolerance bounds that
    // sine. A repeated point makes both sides zero and counts as straight.
    float scale = (b - a).Length() * (c - b).Length();
    return std::fabs(Turn(a, b, c)) <= STRAIGHT_TOLERANCE * scale;
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

std::vector<Vec2> CounterClockwise(std::span<const Vec2> points) {
    std::vector<Vec2> result(points.begin(), points.end());
    if (TwiceSignedArea(result) < 0) std::reverse(result.begin(), result.end());
    return result;
}

std::vector<std::vector<Vec2>> Fans(const std::vector<Vec2>& convex, int maximumVertices) {
    std::vector<std::vector<Vec2>> pieces;
    const size_t count = convex.size();
    const size_t step = static_cast<size_t>(maximumVertices) - 2;  // new triangles per piece
    // With 10 corners and a limit of 8, step is 6: the pieces are corners 0 to 7, then 0, 7, 8 and
    // 9. Sharing corner 7 leaves no gap between them.
    for (size_t start = 1; start + 1 < count; start += step) {
        std::vector<Vec2> piece{convex[0]};
        for (size_t i = start; i < count && i <= start + step; ++i) piece.push_back(convex[i]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool IsEar(const std::vector<Vec2>& ring, size_t previous, size_t current, size_t next) {
    Vec2 a = ring[previous], b = ring[current], c = ring[next];
    if (Turn(a, b, c) <= 0) return false;
    for (size_t i = 0; i < ring.size(); ++i) {
        if (i == previous || i == current || i == next) continue;
        // Compared by position, not index: a doubled vertex lies on the triangle's edge, which
        // InTriangle counts as inside, and would block a valid ear.
        if (ring[i] == a || ring[i] == b || ring[i] == c) continue;  // a touching vertex of a keyhole
        if (InTriangle(ring[i], a, b, c)) return false;
    }
    return true;
}

std::vector<std::vector<Vec2>> Ears(std::vector<Vec2> ring) {
    std::vector<std::vector<Vec2>> triangles;
    while (ring.size() > 3) {
        const size_t count = ring.size();
        bool clipped = false;
        // Clipping changes the turns at both neighbours, so the search restarts from index 0 after
        // each ear.
        for (size_t i = 0; i < count && !clipped; ++i) {
            size_t previous = (i + count - 1) % count, next = (i + 1) % count;
            if (!IsEar(ring, previous, i, next)) continue;
            triangles.push_back({ring[previous], ring[i], ring[next]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return triangles;  // crosses itself: no ear left
    }
    if (ring.size() == 3 && Turn(ring[0], ring[1], ring[2]) > 0) triangles.push_back(ring);
    return triangles;
}
}  // namespace

float TwiceSignedArea(std::span<const Vec2> points) {
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i)
        area += Vec2::Cross(points[i], points[(i + 1) % points.size()]);
    return area;
}

bool IsConvex(std::span<const Vec2> points) {
    if (points.size() < 3) return false;
    float sign = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        float turn = Turn(points[i], points[(i + 1) % points.size()], points[(i + 2) % points.size()]);
        // Straight corners say nothing about direction; an outline with no other corners leaves
        // sign at zero and is not convex.
        if (turn == 0) continue;
        if (sign == 0) sign = turn;
        if ((turn > 0) != (sign > 0)) return false;
    }
    return sign != 0;
}

std::vector<Vec2> Simplify(std::span<const Vec2> points, float minimumDistance) {
    std::vector<Vec2> kept;
    kept.reserve(points.size());
    const float minimumSquared = minimumDistance * minimumDistance;
    for (Vec2 point : points) {
        if (kept.empty() || (point - kept.back()).SquaredLength() >= minimumSquared) kept.push_back(point);
    }
    while (kept.size() > 1 && (kept.front() - kept.back()).SquaredLength() < minimumSquared) kept.pop_back();
    // Removing one straight point can make its neighbour straight; repeat until none is.
    for (bool removed = true; removed && kept.size() >= 3;) {
        removed = false;
        // An erase shifts the next point into i, which ++i then skips; the outer loop's further
        // pass examines it. A flat outline ends with two points.
        for (size_t i = 0; i < kept.size() && kept.size() >= 3; ++i) {
            size_t count = kept.size();
            if (IsStraight(kept[(i + count - 1) % count], kept[i], kept[(i + 1) % count])) {
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return kept;
}

std::vector<std::vector<Vec2>> ConvexPieces(std::span<const Vec2> points, int maximumVertices) {
    // A limit of 2 would give Fans a step of zero and an endless loop.
    if (points.size() < 3 || maximumVertices < 3) return {};
    std::vector<Vec2> ring = CounterClockwise(points);
    if (IsConvex(ring)) return Fans(ring, maximumVertices);
    return Ears(std::move(ring));
}

}  // namespace keldra::engine::polygon
