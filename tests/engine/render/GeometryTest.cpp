/*
 * Checks the shapes the engine builds from numbers: triangulated polygons, generated images and
 * mesh faces. Instead of comparing whole outputs with stored data, the tests look at properties a
 * correct result must have, such as total area, alpha at chosen pixels, and face normals that
 * cancel out. An implementation may therefore order its triangles or faces differently and still
 * pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/ShapeRenderers.h"
#include "tests/engine/render/RenderFixture.h"

namespace keldra::engine {
namespace {

// Adds up half the absolute cross product of each triangle, so winding does not matter. An overlap
// raises the sum and a gap lowers it. A 2 by 2 square cut along its diagonal gives 2 + 2 = 4.
float Area(std::span<const Vec2> points, const std::vector<int>& triangles) {
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 a = points[static_cast<size_t>(triangles[i])],
                   b = points[static_cast<size_t>(triangles[i + 1])],
                   c = points[static_cast<size_t>(triangles[i + 2])];
        area += std::fabs(Vec2::Cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

TEST(TriangulateTest, SimplePolygonsAreCoveredExactlyAndCrossingOnesRefused) {
    // The arrow is a triangle of area 8 with a notch of area 2 taken out, hence 6. The bow tie is
    // refused because two of its edges cross at (1, 1).
    const struct {
        const char* label;
        std::vector<Vec2> points;
        float area;  // 0: refused
    } rows[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
        {"L, clockwise", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3},
        {"arrow with a deep notch", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, 6},
        {"with a straight corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 2},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0},
        {"two points", {{0, 0}, {1, 1}}, 0},
    };
    for (const auto& row : rows) {
        std::vector<int> triangles;
        const bool made = TriangulatePolygon(row.points, triangles);
        EXPECT_EQ(made, row.area > 0) << row.label;
        if (!made) {
            EXPECT_TRUE(triangles.empty()) << row.label;
            continue;
        }
        // A straight corner counts like the others: five points give three triangles and nine
        // indices.
        EXPECT_EQ(triangles.size(), (row.points.size() - 2) * 3) << row.label;
        EXPECT_NEAR(Area(row.points, triangles), row.area, 1e-4f) << row.label << ": no overlap, no gap";
    }
}

TEST(ProceduralSpritesTest, ShapesAreOpaqueInsideAndClearOutside) {
    auto alpha = [](const RgbaImage& image, int x, int y) {
        return image
            .pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 +
                    3];
    };
    const RgbaImage circle = ProceduralSprites::Circle(32);
    EXPECT_EQ(alpha(circle, 16, 16), 255);
    EXPECT_EQ(alpha(circle, 0, 0), 0);
    EXPECT_GT(alpha(circle, 16, 0), 0) << "edges are smoothed";
    EXPECT_LT(alpha(circle, 16, 0), 255);

    const RgbaImage rounded = ProceduralSprites::RoundedRect(64, 32, 8);
    EXPECT_EQ(rounded.width, 64);
    EXPECT_EQ(rounded.height, 32);
    EXPECT_EQ(alpha(rounded, 32, 1), 255) << "the long edge is straight";
    EXPECT_EQ(alpha(rounded, 0, 0), 0) << "the corner is cut";

    const RgbaImage dot = ProceduralSprites::SoftDot(32);
    // With an even side no pixel centre lies on the middle of the image, so a little less than
    // full alpha is accepted.
    EXPECT_GT(alpha(dot, 16, 16), 250);
    EXPECT_GT(alpha(dot, 16, 16), alpha(dot, 24, 16));
    EXPECT_GT(alpha(dot, 24, 16), alpha(dot, 30, 16));
    EXPECT_EQ(alpha(dot, 0, 0), 0);

    const RgbaImage gradient = ProceduralSprites::Gradient(4, 16, Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
    EXPECT_EQ(gradient.pixels[0], 255) << "red at the top";
    EXPECT_EQ(gradient.pixels[(15 * 4) * 4 + 2], 255) << "blue at the bottom";

    // Without an upper bound, a side of 2^20 would ask for 4 TiB of pixels.
    EXPECT_EQ(ProceduralSprites::Circle(1 << 20).width, ProceduralSprites::MAX_SIDE) << "sizes are bounded";
    EXPECT_EQ(ProceduralSprites::Circle(-5).width, 1);
}

class MeshShapeTest : public testing::RenderFixture {};

TEST_F(MeshShapeTest, EveryShapeIsClosedWithOutwardFaces) {
    const struct {
        MeshShape shape;
        size_t faces;
    } rows[] = {{MeshShape::BOX, 6},
                {MeshShape::CYLINDER, 12 + 2},
                {MeshShape::CONE, 12 + 1},
                {MeshShape::SPHERE, 12 * 6}};
    for (const auto& row : rows) {
        MeshRenderer& mesh = AddRenderer<MeshRenderer>("Mesh", {0, 0, 0});
        mesh.m_Mesh = row.shape;
        mesh.m_Segments = 12;
        mesh.m_Size = {2, 3, 2};
        const auto& faces = mesh.Faces();
        EXPECT_EQ(faces.size(), row.faces) << static_cast<int>(row.shape);
        // A closed surface: the face areas, weighted by their normals, cancel out.
        Vec3 sum;
        for (const auto& face : faces) {
            Vec3 centre;
            // The corner sum is not divided by the count, because only the sign of the dot product
            // below is used. The test relies on the mesh surrounding its own origin.
            for (int i = 0; i < face.count; ++i) centre += mesh.Points()[static_cast<size_t>(face.first + i)];
            EXPECT_GT(Vec3::Dot(face.normal, centre), 0) << "outward";
            Vec3 weighted;
            for (int i = 0; i < face.count; ++i) {
                const Vec3 a = mesh.Points()[static_cast<size_t>(face.first + i)];
                const Vec3 b = mesh.Points()[static_cast<size_t>(face.first + (i + 1) % face.count)];
                // Summed around the closed loop, these cross products give a vector twice as long
                // as the face's area; the modulo joins the last corner to the first. For the box,
                // a 2 by 3 face gives length 12, halved to 6 below, and the opposite face cancels
                // it.
                weighted += Vec3::Cross(a, b);
            }
            sum += face.normal * (std::fabs(Vec3::Dot(weighted, face.normal)) * 0.5f);
        }
        EXPECT_NEAR(sum.Length(), 0, 1e-3f) << static_cast<int>(row.shape);
    }
}

}  // namespace
}  // namespace keldra::engine
