/*
 * Builds a box, cylinder, cone or sphere as flat polygons in object space and draws the ones that
 * face the camera. Draw asks Faces for the geometry, which is rebuilt only when the shape, size or
 * segment count has changed. Corners of all faces lie in one shared list, and each face records
 * its range in it and its normal. Draw then culls, maps and shades face by face and finishes the
 * shape into the frame's draw list.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace keldra::engine {

namespace {

Vec3 FaceNormal(std::span<const Vec3> points) {
    // Newell's method: robust for any planar polygon, whatever its first corners look like.
    Vec3 normal;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last corner back to the first. For the top of a unit box the four
        // edges sum to (0, 2, 0), which normalizes to (0, 1, 0).
        const Vec3 a = points[i], b = points[(i + 1) % points.size()];
        normal += Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    return normal.Normalized();
}

// Object normals to world normals: the inverse transpose keeps them perpendicular under a
// non-uniform scale.
Vec3 TransformNormal(const Mat4& inverse, Vec3 normal) {
    // Only the 3x3 part is read, so translation has no effect. With a scale of (2, 1, 1) the
    // inverse holds 0.5 for x, and a normal of (0.71, 0.71, 0) turns into about (0.45, 0.89, 0).
    const float* m = inverse.m;
    return Vec3{m[0] * normal.x + m[1] * normal.y + m[2] * normal.z,
                m[4] * normal.x + m[5] * normal.y + m[6] * normal.z,
                m[8] * normal.x + m[9] * normal.y + m[10] * normal.z}
        .Normalized();
}

// The face's own 0..1 box: the two object axes across its normal, over the mesh's size.
Vec2 PlanarUv(Vec3 point, Vec3 normal, Vec3 size) {
    // The largest normal component picks the axis to drop; on a tie x wins over y, and y over z.
    const Vec3 n{std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)};
    // Meshes are centred on the origin, hence the added half: with extent 2, values -1, 0.5 and 1
    // map to 0, 0.75 and 1. The minimum extent avoids dividing by zero on a flat mesh.
    auto along = [](float value, float extent) { return value / std::max(extent, 1e-6f) + 0.5f; };
    if (n.x >= n.y && n.x >= n.z) return {along(point.z, size.z), along(point.y, size.y)};
    if (n.y >= n.z) return {along(point.x, size.x), along(point.z, size.z)};
    return {along(point.x, size.x), along(point.y, size.y)};
}

}  // namespace

void MeshRenderer::AddFace(std::initializer_list<Vec3> points) {
    m_Scratch.assign(points);
    AddFace(m_Scratch, FaceNormal(m_Scratch));
}

// A face stores an index rather than a pointer because m_Points may move as it grows.
void MeshRenderer::AddFace(const std::vector<Vec3>& points, Vec3 normal) {
    m_Faces.push_back({static_cast<int>(m_Points.size()), static_cast<int>(points.size()), normal});
    m_Points.insert(m_Points.end(), points.begin(), points.end());
}

// Call this before reading m_Points, since it may rebuild them. The comparison uses the clamped
// count, so changing m_Segments from 2 to 3 rebuilds nothing.
const std::vector<MeshRenderer::Face>& MeshRenderer::Faces() {
    const int segments = std::clamp(m_Segments, 3, MAX_SEGMENTS);
    if (m_BuiltSegments != segments || m_BuiltMesh != m_Mesh || !(m_BuiltSize == m_Size)) {
        // Must be set before Build runs: RimPoint and the round shapes read m_BuiltSegments, not
        // m_Segments.
        m_BuiltSegments = segments;
        m_BuiltMesh = m_Mesh;
        m_BuiltSize = m_Size;
        Build();
    }
    return m_Faces;
}

void MeshRenderer::Build() {
    m_Points.clear();
    m_Faces.clear();
    const Vec3 half = m_Size * 0.5f;
    switch (m_Mesh) {
        case MeshShape::BOX:
            BuildBox(half);
            break;
        case MeshShape::CYLINDER:
        case MeshShape::CONE:
            BuildCylinderOrCone(half, m_Mesh == MeshShape::CONE);
            break;
        case MeshShape::SPHERE:
            BuildSphere(half.x);
            break;
    }
    // Runs last, over all faces, so the builders need not care which way their corners wind.
    PointNormalsOutward();
}

// Index 0 lies on +x and the angle grows towards +z; with 4 segments, index 1 is (0, y, radius).
// An index equal to the segment count comes back round to index 0, so callers can pass i + 1
// without wrapping.
Vec3 MeshRenderer::RimPoint(int index, float radius, float y) const {
    const float angle = 2 * PI * static_cast<float>(index) / static_cast<float>(m_BuiltSegments);
    return Vec3{std::cos(angle) * radius, y, std::sin(angle) * radius};
}

void MeshRenderer::BuildBox(Vec3 h) {
    AddFace({{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}});  // front (-z)
    AddFace({{h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}});      // back
    AddFace({{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}});  // left
    AddFace({{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}});      // right
    AddFace({{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}});      // top
    AddFace({{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}});  // bottom
}

// The radius is half the size's x. The sides are one face per segment, a triangle up to the apex
// for a cone or a quad for a cylinder; a cone has only the bottom cap.
void MeshRenderer::BuildCylinderOrCone(Vec3 h, bool cone) {
    const float radius = h.x;
    const int segments = m_BuiltSegments;
    for (int i = 0; i < segments; ++i) {
        const Vec3 a = RimPoint(i, radius, -h.y), b = RimPoint(i + 1, radius, -h.y);
        if (cone) {
            AddFace({a, Vec3{0, h.y, 0}, b});
        } else {
            AddFace({a, RimPoint(i, radius, h.y), RimPoint(i + 1, radius, h.y), b});
        }
    }
    std::vector<Vec3> cap;
    for (int i = segments - 1; i >= 0; --i) cap.push_back(RimPoint(i, radius, -h.y));
    AddFace(cap, {0, -1, 0});
    if (cone) return;
    cap.clear();
    for (int i = 0; i < segments; ++i) cap.push_back(RimPoint(i, radius, h.y));
    AddFace(cap, {0, 1, 0});
}

void MeshRenderer::BuildSphere(float radius) {
    const int segments = m_BuiltSegments;
    // Half as many rings as segments, since latitude spans half a turn; at least 2, so that each
    // pole has its own ring. 12 segments give 6 rings, 3 give 2.
    const int rings = std::max(2, segments / 2);
    auto point = [&](int ring, int i) {
        // Runs from -90 degrees at ring 0 to +90 at the last; with 6 rings, ring 3 is the equator.
        const float latitude = PI * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
        return RimPoint(i, std::cos(latitude) * radius, std::sin(latitude) * radius);
    };
    // The first and last rings close on a pole: triangles there, quads between.
    for (int ring = 0; ring < rings; ++ring) {
        for (int i = 0; i < segments; ++i) {
            const Vec3 a = point(ring, i), b = point(ring, i + 1);
            const Vec3 c = point(ring + 1, i + 1), d = point(ring + 1, i);
            // On the first ring a and b coincide at the bottom pole, and on the last c and d
            // coincide at the top, so one of each pair is left out.
            if (ring == 0) {
                AddFace({a, d, c});
            } else if (ring == rings - 1) {
                AddFace({a, d, b});
            } else {
                AddFace({a, d, c, b});
            }
        }
    }
}

// Relies on each mesh being convex around the origin, where an outward normal points the same way
// as its face's centre. The sum of corners will do, since only the sign matters.
void MeshRenderer::PointNormalsOutward() {
    for (Face& face : m_Faces) {
        Vec3 centre;
        for (int i = 0; i < face.count; ++i) centre += m_Points[static_cast<size_t>(face.first + i)];
        if (Vec3::Dot(face.normal, centre) < 0) face.normal = -face.normal;
    }
}

void MeshRenderer::Draw(RenderContext& context) {
    const Transform& transform = GetTransform();
    const Vec3 scale = transform.LossyScale();
    // Leaves before the matrix is inverted: a scale such as (1, 1, 0) has no inverse.
    if (std::fabs(scale.x * scale.y * scale.z) < 1e-12f) return;  // flattened to nothing
    const std::vector<Face>& faces = Faces();
    const Mat4& localToWorld = transform.LocalToWorld();
    const Mat4 inverse = localToWorld.Inverse();
    const Material& material = GetSharedMaterial();
    BeginShape(context);
    for (const Face& face : faces) {
        const std::span<const Vec3> points(m_Points.data() + face.first, static_cast<size_t>(face.count));
        Vec3 centre;
        for (Vec3 p : points) centre += p;
        centre = localToWorld.TransformPoint(centre / static_cast<float>(points.size()));
        const Vec3 normal = TransformNormal(inverse, face.normal);
        // An orthographic camera sees every face along the same forward direction; a perspective
        // one needs the line from the camera to each face.
        const Vec3 toFace = context.projection.orthographic ? context.projection.rotation.Rotate({0, 0, 1})
                                                            : centre - context.projection.position;
        // With the camera at z = -10 and an unrotated unit box at the origin, the front face gives
        // -1 * 9.5 and is kept, the back 1 * 10.5 and is skipped. Zero is a face seen edge-on.
        if (Vec3::Dot(normal, toFace) >= 0) continue;  // turned away
        m_FaceUv.clear();
        // Uses the object-space normal and points, so the texture stays fixed to the mesh as it
        // turns; shading takes the world normal.
        for (Vec3 p : points) m_FaceUv.push_back(PlanarUv(p, face.normal, m_Size));
        context.shapes.AddPolygon(points, m_FaceUv, ToonShade(material, context.light, normal));
    }
    context.shapes.Finish(context.projection, context.drawList, ViewDepth(context), m_SortingOrder);
}

}  // namespace keldra::engine
