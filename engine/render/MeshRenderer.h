#pragma once
// Simple solid meshes, flat-shaded face by face with the toon look: a box, a cylinder and a
// cone standing along y, and a low sphere. Faces turned away from the camera are not drawn,
// which is all the ordering convex shapes need.
#include <vector>

#include "engine/render/Renderer.h"

namespace keldra::engine {

enum class MeshShape { BOX, CYLINDER, CONE, SPHERE };
template <>
struct EnumNames<MeshShape> {
    static constexpr std::pair<const char*, MeshShape> VALUES[] = {{"BOX", MeshShape::BOX},
                                                                   {"CYLINDER", MeshShape::CYLINDER},
                                                                   {"CONE", MeshShape::CONE},
                                                                   {"SPHERE", MeshShape::SPHERE}};
};

class MeshRenderer : public ShapeRenderer {
public:
    static constexpr int MAX_SEGMENTS = 64;

    MeshShape m_Mesh = MeshShape::BOX;
    Vec3 m_Size{1, 1, 1};  // full extent; round shapes use x for their diameter
    int m_Segments = 16;   // around round shapes

    void Draw(RenderContext& context) override;

    struct Face {
        int first = 0, count = 0;  // points of a convex polygon, counter-clockwise seen from outside
        Vec3 normal;               // object space, outward
    };
    // The faces of the current shape (rebuilt when shape, size or segments change).
    const std::vector<Face>& Faces();
    const std::vector<Vec3>& Points() const { return m_Points; }

private:
    void Build();
    void BuildBox(Vec3 half);
    void BuildCylinderOrCone(Vec3 half, bool cone);
    void BuildSphere(float radius);
    // Newell's normal follows the winding; every one is turned to point away from the centre
    // so the winding of the builders never has to be perfect.
    void PointNormalsOutward();
    // The point at `index` of `m_BuiltSegments` around the y axis at height y.
    Vec3 RimPoint(int index, float radius, float y) const;
    void AddFace(std::initializer_list<Vec3> points);
    void AddFace(const std::vector<Vec3>& points, Vec3 normal);

    std::vector<Vec3> m_Points;
    std::vector<Face> m_Faces;
    std::vector<Vec2> m_FaceUv;
    std::vector<Vec3> m_Scratch;
    MeshShape m_BuiltMesh = MeshShape::BOX;
    Vec3 m_BuiltSize;
    int m_BuiltSegments = -1;
};

}  // namespace keldra::engine
