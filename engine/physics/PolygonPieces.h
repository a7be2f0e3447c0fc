#pragma once
// Splits a designer's outline into pieces Box2D can take: convex, at most its vertex limit,
// and not too small for its solver. Works on plain points so it can be tested alone.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace keldra::engine::polygon {

// Twice the signed area; positive when the points run counter-clockwise.
float TwiceSignedArea(std::span<const Vec2> points);
bool IsConvex(std::span<const Vec2> points);

// Drops points closer than `minimumDistance` to the point before them (the last is also
// compared with the first) and points on a straight line between their neighbours.
std::vector<Vec2> Simplify(std::span<const Vec2> points, float minimumDistance);

// Convex pieces of at most `maximumVertices` vertices (3 or more) covering a simple polygon
// given in either winding, counter-clockwise each. A convex outline is cut into fans;
// a concave one into triangles by clipping ears. An outline that crosses itself yields
// what could be clipped before the crossing stopped it.
std::vector<std::vector<Vec2>> ConvexPieces(std::span<const Vec2> points, int maximumVertices);

}  // namespace keldra::engine::polygon
