/*
 * Checks the geometry that cuts an outline into convex pieces of limited size, without a physics
 * world. Each case compares the number of pieces, then their size, convexity, winding and total
 * area. Simplify is tested separately on outlines with needless points.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PolygonPieces.h"

namespace keldra::engine {
namespace {

std::vector<Vec2> RegularPolygon(int corners, float radius) {
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        float angle = 2 * PI * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

TEST(PhysicsPolygonTest, PiecesAreConvexSmallEnoughAndCoverTheOutline) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        size_t pieces;
    };
    // Six corners give 6 - 2 = 4 triangles, the piece count expected for this concave outline; the
    // comb's twelve give 10. A convex outline is cut into fans instead: eight corners hold six
    // triangles, so twenty corners with 18 triangles need three.
    std::vector<Vec2> clockwiseL = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 1},
        {"octagon fits one piece", RegularPolygon(8, 1), 1},
        {"twelve corners make two fans", RegularPolygon(12, 1), 2},
        {"twenty corners make three fans", RegularPolygon(20, 1), 3},
        {"clockwise L", clockwiseL, 4},
        {"comb",
         {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
         10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto pieces = polygon::ConvexPieces(test.outline, 8);
        EXPECT_EQ(pieces.size(), test.pieces);
        float covered = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(polygon::IsConvex(piece));
            EXPECT_GT(polygon::TwiceSignedArea(piece), 0) << "counter-clockwise";
            covered += polygon::TwiceSignedArea(piece);
        }
        // Gaps or overlaps would change the sum. The outline's own area is negative when it runs
        // clockwise, hence the absolute value.
        EXPECT_NEAR(covered, std::fabs(polygon::TwiceSignedArea(test.outline)), 1e-4f);
    }
}

TEST(PhysicsPolygonTest, SimplifyDropsRepeatsAndStraightPoints) {
    const std::vector<Vec2> outline = {{0, 0}, {0.0001f, 0}, {1, 0}, {2, 0},
                                       {2, 2}, {0, 2},       {0, 1}, {0, 0.00001f}};
    // The last point is dropped as a repeat of the first, so the outline is treated as closed.
    EXPECT_EQ(polygon::Simplify(outline, 0.005f), (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_TRUE(polygon::Simplify(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}, 0.005f).size() < 3);
    EXPECT_TRUE(polygon::ConvexPieces(std::vector<Vec2>{{0, 0}, {1, 0}}, 8).empty());
}

}  // namespace
}  // namespace keldra::engine
