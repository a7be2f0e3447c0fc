#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/SoftwareRaster.h"

namespace keldra::engine {
namespace {

constexpr int SIDE = 32;

class SoftwareRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Pixels.assign(SIDE * SIDE, 0xFF000000u);
        m_Raster.SetTarget({m_Pixels.data(), SIDE, SIDE, SIDE});
    }
    uint32_t At(int x, int y) const { return m_Pixels[static_cast<size_t>(y * SIDE + x)]; }
    // Colour and alpha are separate, not premultiplied: white at alpha 0.5 over black gives 0.5 *
    // 255, rounded to 128.
    static RasterVertex Corner(float x, float y, float alpha = 1) { return {x, y, 1, 1, 1, alpha, 0, 0}; }

    std::vector<uint32_t> m_Pixels;
    SoftwareRaster m_Raster;
};

TEST_F(SoftwareRasterTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // Half-transparent white over black: a pixel drawn twice would be brighter than 0x80.
    const struct {
        const char* label;
        RasterVertex a, b, c, d;
    } quads[] = {
        {"upright", Corner(2, 2, 0.5f), Corner(30, 2, 0.5f), Corner(30, 30, 0.5f), Corner(2, 30, 0.5f)},
        {"slanted, off the pixel grid", Corner(3.3f, 1.7f, 0.5f), Corner(29.1f, 6.2f, 0.5f),
         Corner(25.8f, 30.4f, 0.5f), Corner(1.2f, 22.9f, 0.5f)},
    };
    for (const auto& quad : quads) {
        SCOPED_TRACE(quad.label);
        // Back to black, so the second quad does not blend over the first.
        SetUp();
        m_Raster.DrawTriangle(quad.a, quad.b, quad.c, nullptr);
        m_Raster.DrawTriangle(quad.a, quad.c, quad.d, nullptr);
        int covered = 0;
        for (uint32_t pixel : m_Pixels) {
            const uint32_t red = (pixel >> 16) & 255;
            ASSERT_TRUE(red == 0 || red == 128) << "a pixel was blended " << (red > 128 ? "twice" : "partly");
            covered += red == 128;
        }
        // The upright quad spans 28 x 28 = 784 pixels and the slanted one about 588, so 300 is a
        // loose floor against a draw that did nothing.
        EXPECT_GT(covered, 300) << "the quad was drawn";
    }
}

TEST_F(SoftwareRasterTest, PixelsBelongToATriangleByTheirCentres) {
    // Pixel 7 has its centre at 7.5, left of the edge at 8, and is in; pixel 8 has it at 8.5 and
    // is out. The vertex gives the colour here, not the place.
    m_Raster.DrawRect(4, 4, 8, 6, Corner(0, 0), nullptr);
    EXPECT_EQ(At(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(At(7, 5), 0xFFFFFFFFu);
    EXPECT_EQ(At(8, 5), 0xFF000000u) << "the right edge is open";
    EXPECT_EQ(At(7, 6), 0xFF000000u) << "the bottom edge is open";
    m_Raster.DrawRect(10.6f, 10.4f, 12.4f, 11.6f, Corner(0, 0),
                      nullptr);  // covers the centres of (11, 10) and (11, 11)
    EXPECT_EQ(At(10, 10), 0xFF000000u);
    EXPECT_EQ(At(11, 10), 0xFFFFFFFFu);
    EXPECT_EQ(At(11, 11), 0xFFFFFFFFu);
    EXPECT_EQ(At(12, 11), 0xFF000000u);
}

TEST_F(SoftwareRasterTest, ClipAndTargetBoundsHoldForAnyCoordinates) {
    m_Raster.SetClip(8, 8, 16, 16);
    m_Raster.DrawTriangle(Corner(-1e9f, -1e9f), Corner(1e9f, -1e9f), Corner(0, 1e9f), nullptr);
    m_Raster.DrawRect(-5, -5, 100, 100, Corner(0, 0), nullptr);
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so it can slip past a plain range check. The clip area
    // is already white by now; this call must leave the rest black.
    m_Raster.DrawTriangle(Corner(notANumber, 0), Corner(10, 10), Corner(0, 10), nullptr);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const bool inside = x >= 8 && x < 16 && y >= 8 && y < 16;
            ASSERT_EQ(At(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << ", " << y;
        }
    }
}

TEST_F(SoftwareRasterTest, TexturedRectanglesSampleTexelCentresAndTint) {
    // A 2x2 checker scaled up 4 times: each texel lands on a 4x4 block of pixels. Texels are
    // premultiplied: the last one is transparent.
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u};
    const TexelView texture{texels, 2, 2, 2};
    m_Raster.DrawRect(0, 0, 8, 8, Corner(0, 0), &texture);
    // Pixel 3 samples at 3.5 / 8 * 2 = 0.875, inside the first texel; pixel 4 samples at 1.125,
    // inside the second.
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(3, 3), 0xFFFF0000u);
    EXPECT_EQ(At(4, 0), 0xFF00FF00u);
    EXPECT_EQ(At(0, 4), 0xFF0000FFu);
    EXPECT_EQ(At(7, 7), 0xFF000000u) << "a transparent texel leaves the pixel alone";
    // Flipped horizontally and tinted half-bright.
    m_Raster.DrawRect(16, 0, 24, 8, {0, 0, 0.5f, 0.5f, 0.5f, 1, 0, 0}, &texture, 1, 0, 0, 1);
    // With u running from 1 down to 0, pixel 16 reads the green texel, and the tint takes 255 to
    // 128 (0x80).
    EXPECT_EQ(At(16, 0), 0xFF008000u);
    EXPECT_EQ(At(23, 0), 0xFF800000u);
}

// The red byte of every pixel, 0 (black) to 255 (white drawn over it whole).
std::vector<int> RedBytes(const std::vector<uint32_t>& pixels) {
    std::vector<int> red;
    for (uint32_t pixel : pixels) red.push_back(static_cast<int>((pixel >> 16) & 255));
    return red;
}

TEST_F(SoftwareRasterTest, SoftEdgesBlendThePixelsTheyCutAndKeepTheFillExact) {
    // A slanted triangle and a slanted convex quad, each drawn hard and then with every edge
    // soft. Soft: every pixel the hard fill drew is the same, the extra pixels are partly
    // covered, and the total coverage is the true area grown by less than a quarter of a
    // pixel all round.
    const RasterVertex a = Corner(3.3f, 2.6f), b = Corner(28.7f, 9.1f), c = Corner(11.2f, 29.4f);
    const RasterVertex quad[4] = {Corner(4.2f, 6.3f), Corner(24.9f, 2.2f), Corner(29.1f, 21.7f),
                                  Corner(9.6f, 28.8f)};
    const RasterVertex* quadCorners[4] = {&quad[0], &quad[1], &quad[2], &quad[3]};
    struct Measure {
        float area = 0, perimeter = 0;
    };
    auto measure = [](const RasterVertex* const* corners, int count) {
        Measure result;
        for (int i = 0; i < count; ++i) {
            const RasterVertex &p = *corners[i], &q = *corners[(i + 1) % count];
            result.area += (p.x * q.y - q.x * p.y) / 2;
            result.perimeter += std::hypot(q.x - p.x, q.y - p.y);
        }
        result.area = std::fabs(result.area);
        return result;
    };
    const RasterVertex* triangleCorners[3] = {&a, &b, &c};
    const uint8_t soft[4] = {1, 1, 1, 1};
    const struct {
        const char* label;
        Measure size;
        std::function<void(SoftwareRaster&, const uint8_t*)> draw;
    } shapes[] = {
        {"triangle", measure(triangleCorners, 3),
         [&](SoftwareRaster& raster, const uint8_t* edges) { raster.DrawTriangle(a, b, c, nullptr, edges); }},
        {"convex polygon", measure(quadCorners, 4),
         [&](SoftwareRaster& raster, const uint8_t* edges) {
             raster.DrawConvexPolygon(quadCorners, 4, 0xFFFFFFFFu, edges);
         }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.label);
        SetUp();
        shape.draw(m_Raster, nullptr);
        const std::vector<int> hard = RedBytes(m_Pixels);
        SetUp();
        shape.draw(m_Raster, soft);
        const std::vector<int> smooth = RedBytes(m_Pixels);
        int partial = 0;
        double covered = 0;
        for (size_t i = 0; i < hard.size(); ++i) {
            if (hard[i] == 255) {
                ASSERT_EQ(smooth[i], 255) << "pixel " << i << " of the fill changed";
            } else {
                ASSERT_LT(smooth[i], 255) << "pixel " << i << " outside was drawn whole";
            }
            partial += smooth[i] > 0 && smooth[i] < 255;
            covered += smooth[i] / 255.0;
        }
        EXPECT_GT(partial, 20) << "the outline is blended";
        EXPECT_GT(covered, shape.size.area);
        EXPECT_LT(covered, shape.size.area + 0.25 * shape.size.perimeter);
    }
}

TEST_F(SoftwareRasterTest, HardSharedEdgesShowNoSeamBetweenSoftOutlines) {
    // Half-transparent white: the two triangles of a quad share a hard diagonal and have
    // soft outer edges. Inside, every pixel is blended exactly once; only the rim is partial.
    const RasterVertex a = Corner(3.3f, 1.7f, 0.5f), b = Corner(29.1f, 6.2f, 0.5f),
                       c = Corner(25.8f, 30.4f, 0.5f), d = Corner(1.2f, 22.9f, 0.5f);
    const uint8_t first[3] = {1, 1, 0}, second[3] = {0, 1, 1};  // a-b, b-c soft; c-a shared
    m_Raster.DrawTriangle(a, b, c, nullptr, first);
    m_Raster.DrawTriangle(a, c, d, nullptr, second);
    int full = 0;
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const uint32_t red = (At(x, y) >> 16) & 255;
            ASSERT_LE(red, 128u) << x << ", " << y << " was blended twice";
            full += red == 128;
        }
    }
    EXPECT_GT(full, 400);
    // Along the diagonal from a to c, well inside the quad, nothing is partial.
    for (float t = 0.1f; t < 0.9f; t += 0.05f) {
        const int x = static_cast<int>(a.x + (c.x - a.x) * t), y = static_cast<int>(a.y + (c.y - a.y) * t);
        EXPECT_EQ((At(x, y) >> 16) & 255, 128u) << x << ", " << y;
    }
}

}  // namespace
}  // namespace keldra::engine
