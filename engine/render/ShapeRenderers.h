#pragma once
// Flat shapes in the object's x-y plane, centred on the object, for stages and gardens: bars
// and boxes, circles, capsules, free polygons and stars. Each is lit as a face turned to the
// camera and textured by its material's main texture over its bounding box.
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace keldra::engine {

// Triangles (index triples) covering a simple polygon, convex or not, either winding. False,
// with no triangles, for fewer than three points or a polygon that crosses itself.
bool TriangulatePolygon(std::span<const Vec2> points, std::vector<int>& triangles);

class BoxRenderer : public ShapeRenderer {
public:
    Vec2 m_Size{1, 1};
    void Draw(RenderContext& context) override;
};

class CircleRenderer : public ShapeRenderer {
public:
    float m_Radius = 0.5f;
    int m_Segments = 0;  // 0: as many as its size on screen needs
    void Draw(RenderContext& context) override;

private:
    std::vector<Vec2> m_Outline;
};

// A rectangle with round ends along y: `m_Size` is the full width and height.
class CapsuleRenderer : public ShapeRenderer {
public:
    Vec2 m_Size{0.5f, 1};
    int m_Segments = 0;  // per round end; 0 for automatic
    void Draw(RenderContext& context) override;

private:
    std::vector<Vec2> m_Outline;
};

class PolygonRenderer : public ShapeRenderer {
public:
    std::vector<Vec2> m_Points;  // object space, in order around the edge
    void Draw(RenderContext& context) override;

private:
    std::vector<Vec2> m_Triangulated;  // the points the cached triangles belong to
    std::vector<int> m_Triangles;
    bool m_ReportedBadPolygon = false;
};

// A star or spiky polygon: points alternating between the outer and inner radius, the first
// one straight up.
class StarRenderer : public ShapeRenderer {
public:
    int m_PointCount = 5;
    float m_InnerRadius = 0.25f;
    float m_OuterRadius = 0.5f;
    void Draw(RenderContext& context) override;

private:
    std::vector<Vec2> m_Outline;
    std::vector<int> m_Triangles;
};

// Segments for a round edge of this many pixels' radius: smooth but never wasteful.
int RoundSegments(float radiusPixels);

}  // namespace keldra::engine
