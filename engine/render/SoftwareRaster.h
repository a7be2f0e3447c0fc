#pragma once
// Triangles and rectangles drawn straight into 32-bit ARGB pixels on the CPU, for machines
// without a GPU. SDL's own software renderer spends 5 to 20 ns a pixel on blended triangles;
// a busy portrait frame touches two million pixels, so it could not keep 60 frames a second.
// Here a flat span is a fill or one multiply-add per channel, and rectangles (most of the UI
// and all text) skip the triangle set-up entirely.
//
// Coordinates are pixels with the origin at the top-left; pixel centres are at +0.5. A pixel
// belongs to a triangle when its centre lies inside, with ties broken so that triangles
// sharing an edge never both draw a pixel (a translucent quad shows no seam).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace keldra::engine {

// 0xAARRGGBB words, rows `stride` words apart. Textures hold premultiplied colour (red,
// green and blue already multiplied by alpha), which makes blending one multiply a pixel.
struct PixelView {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};
struct TexelView {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};

struct RasterVertex {
    float x = 0, y = 0;
    float r = 1, g = 1, b = 1, a = 1;  // multiplies the texel (or is the colour itself)
    float u = 0, v = 0;                // 0..1 over the texture
};

class SoftwareRaster {
public:
    void SetTarget(PixelView target);
    // Drawing is confined to [left, right) x [top, bottom), within the target.
    void SetClip(int left, int top, int right, int bottom);
    void ClearClip();
    bool ClipIsEmpty() const { return m_ClipRight <= m_ClipLeft || m_ClipBottom <= m_ClipTop; }

    // Replaces every pixel in the clip.
    void Fill(uint32_t argb);
    // `softEdges`, when given, says for each edge (a to b, b to c, c to a) whether (non-zero) it is an
    // outline of the shape, to be anti-aliased: the pixels just outside it are blended by how
    // much of them the shape covers. Edges shared with a neighbouring triangle stay hard, so
    // no seam shows between them.
    void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                      const TexelView* texture, const uint8_t* softEdges = nullptr);
    // A convex polygon of one colour (corners in order, either winding); the same pixels as
    // fanning it into triangles, in one pass, plus the fringe of its soft edges (edge i runs
    // from corner i to the next). False, drawing nothing, when it is not convex.
    bool DrawConvexPolygon(const RasterVertex* const* corners, int count, uint32_t argb,
                           const uint8_t* softEdges = nullptr);
    // An axis-aligned rectangle [left, right) x [top, bottom) of one colour, optionally
    // textured with the texture's [u0, u1] x [v0, v1] (flipped when u1 < u0 or v1 < v0).
    void DrawRect(float left, float top, float right, float bottom, const RasterVertex& color,
                  const TexelView* texture, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

    static uint32_t Pack(float r, float g, float b, float a);
    // Turns straight-alpha pixels into the premultiplied form textures are drawn from.
    static void Premultiply(uint32_t* pixels, int width, int height, int stride);

private:
    struct TriangleSetup;
    // d = a x + b y + c: the signed distance from an edge in pixels, positive inside.
    struct EdgeLine {
        float a, b, c;
        float top, bottom;  // the rows the edge spans
        bool soft;
    };
    // An edge on one row: coverage = a x + offset, offset holding the row's part plus 0.5.
    struct ActiveLine {
        float a, offset;
    };

    void FlatSpan(uint32_t* row, int count, uint32_t argb);
    uint32_t* TargetRow(int row) const;
    // The triangle's steps: sort and measure it (false when nothing of it is in the clip),
    // set up its colour and texture planes, then fill row by row in the cheapest way its
    // vertices allow.
    bool SetUpTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                       TriangleSetup& setup) const;
    void SetUpPlanes(TriangleSetup& setup, bool textured) const;
    bool ClippedRow(const TriangleSetup& setup, int row, int& x0, int& x1) const;
    void DrawFlatTriangle(const TriangleSetup& setup, uint32_t argb);
    void TexturedRowOneTint(const TriangleSetup& setup, const TexelView& texture, int row, int x0, int x1);
    void BlendedRowPerPixel(const TriangleSetup& setup, const TexelView* texture, int row, int x0, int x1);
    void DrawShadedTriangle(const TriangleSetup& setup, const TexelView* texture);

    // The polygon's steps: each edge marks the rows it spans, then every row is one span.
    void MarkPolygonRows(const RasterVertex* const* corners, int count, int rowStart, int rowEnd);
    bool PolygonRowSpan(int row, int rowStart, int& x0, int& x1) const;

    // Anti-aliasing: the edges as distance lines (false when no edge is soft), then the partly
    // covered pixels around the soft ones, outside the span `hardSpan(row, x0, x1)` the fill
    // drew, shaded by `shade(x, row)` (a premultiplied pixel).
    bool SetUpEdgeLines(const RasterVertex* const* corners, int count, const uint8_t* softEdges,
                        float turnSign);
    // Lists, for each row of the fringe, the edges near enough to matter there.
    void SortEdgesIntoRows(int rowStart, int rowEnd);
    template <class HardSpan, class Shade>
    void DrawFringe(float top, float bottom, HardSpan hardSpan, Shade shade);

    PixelView m_Target;
    std::vector<int> m_Columns;
    std::vector<uint32_t> m_RowTexels;
    std::vector<float> m_RowLeft, m_RowRight;
    std::vector<EdgeLine> m_EdgeLines;
    std::vector<size_t> m_RowEdgeStart, m_RowEdgeFill;
    std::vector<int> m_RowEdges;
    std::vector<ActiveLine> m_ActiveLines;
    int m_ClipLeft = 0, m_ClipTop = 0, m_ClipRight = 0, m_ClipBottom = 0;
};

}  // namespace keldra::engine
