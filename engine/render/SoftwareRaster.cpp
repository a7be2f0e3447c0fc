#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace keldra::engine {

namespace {

// x / 255, rounded, exact for every product of two bytes and their sums used here.
inline uint32_t Div255(uint32_t x) {
    // For 255 * 255 = 65025 this gives 65153, then (65153 + 254) >> 8 = 255, so full times full
    // stays full. Without the 128 the result would round down.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t ToByte(float channel) {
    // Clamping comes before the cast, so a channel above 1 saturates instead of spilling into the
    // neighbouring byte once shifted. 0.5 becomes 128.
    return static_cast<uint32_t>((channel <= 0 ? 0 : (channel >= 1 ? 1 : channel)) * 255.0f + 0.5f);
}

// Every byte of `pixel` times factor / 255, rounded; red with blue and alpha with green go
// through one multiply each (a byte times a byte fits in 16 bits).
inline uint32_t ScaleBytes(uint32_t pixel, uint32_t factor) {
    // Each product has a 16-bit lane to itself. The largest, 255 * 255 + 128 = 65153, still fits,
    // so nothing carries from blue into red.
    uint32_t redBlue = (pixel & 0x00FF00FFu) * factor + 0x00800080u;
    redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t alphaGreen = ((pixel >> 8) & 0x00FF00FFu) * factor + 0x00800080u;
    // Alpha and green were shifted down for the multiply. Their results already sit in the high
    // byte of each lane, which is where they belong in the pixel, so a mask replaces the final
    // shift.
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return redBlue | alphaGreen;
}

// Premultiplied "over": the source's colour already carries its alpha.
inline uint32_t Over(uint32_t dst, uint32_t src) {
    // The plain addition relies on no source colour byte exceeding the source alpha. With alpha
    // 128 the destination is scaled by 127 / 255, so each byte sums to at most 128 + 127 = 255. A
    // straight-alpha source could carry into the next channel.
    return src + ScaleBytes(dst, 255 - (src >> 24));
}

inline uint32_t PremultiplyPixel(uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    // ScaleBytes scales the alpha byte by itself as well, so that byte is masked off and the
    // original put back. 0x80FF0000 becomes 0x80800000.
    return (ScaleBytes(argb, alpha) & 0x00FFFFFFu) | alpha << 24;
}

// A premultiplied texel tinted by a straight colour (bytes).
inline uint32_t Tint(uint32_t texel, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Colour is multiplied by both the tint channel and the tint alpha, but alpha only by alpha,
    // which keeps the result premultiplied. A white opaque texel with r = 128 and a = 128 gets red
    // 64 and alpha 128.
    const uint32_t red = Div255(Div255(((texel >> 16) & 255) * r) * a);
    const uint32_t green = Div255(Div255(((texel >> 8) & 255) * g) * a);
    const uint32_t blue = Div255(Div255((texel & 255) * b) * a);
    return Div255((texel >> 24) * a) << 24 | red << 16 | green << 8 | blue;
}

// Rows of premultiplied pixels drawn over the destination: all of them, or each first scaled
// by `factor` / 255. These carry nearly every pixel of a frame, so on x86 they take four
// pixels at a time (16-bit lanes, one multiply per channel pair).
#if defined(__SSE2__)
inline __m128i ScaleLanes(__m128i lanes, __m128i factors) {
    // (p + 128) * 257 >> 16 is the rounded p / 255 for every 16-bit p.
    const __m128i product = _mm_add_epi16(_mm_mullo_epi16(lanes, factors), _mm_set1_epi16(128));
    // The high half of an unsigned multiply is the shift by 16. It must be the unsigned form,
    // since sums reach 65153 and would read as negative in signed lanes.
    return _mm_mulhi_epu16(product, _mm_set1_epi16(257));
}

// Four pixels of destination under four premultiplied source pixels.
inline __m128i OverFour(__m128i dst, __m128i src) {
    const __m128i zero = _mm_setzero_si128();
    __m128i alpha = _mm_srli_epi32(src, 24);
    // Copies each pixel's alpha into both 16-bit halves of its 32-bit lane. The unpacks below
    // double that again, giving all four channels of a pixel the same inverse alpha.
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i low = ScaleLanes(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(inverse, inverse));
    const __m128i high = ScaleLanes(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(inverse, inverse));
    // Packing restores the byte order that the two unpacks split. The byte addition wraps, so it
    // needs premultiplied sources just as Over does.
    return _mm_add_epi8(src, _mm_packus_epi16(low, high));
}

inline __m128i ScaleFour(__m128i pixels, __m128i factor) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(ScaleLanes(_mm_unpacklo_epi8(pixels, zero), factor),
                            ScaleLanes(_mm_unpackhi_epi8(pixels, zero), factor));
}
#endif

// Source pixels must be premultiplied, and factor must lie in 0..255. Blocks of four go through
// the wide path and the remaining zero to three pixels through the scalar one, which rounds the
// same way, so no seam shows where they meet.
void OverRow(uint32_t* dst, const uint32_t* src, int count, uint32_t factor) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i factors = _mm_set1_epi16(static_cast<short>(factor));
    for (; i + 4 <= count; i += 4) {
        __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Glyph rows are mostly empty and image rows mostly solid: both skip the blend.
        const int opaque =
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(source, 24), _mm_set1_epi32(255)));
        // Copying is right only when all four pixels are opaque and no fading applies. One
        // translucent pixel sends the whole block through the blend.
        if (factor == 255 && opaque == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), source);
            continue;
        }
        // The whole word has to be zero, not just its alpha. Such a pixel adds nothing and scales
        // the destination by 255 / 255, so leaving the destination alone gives the same result.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(source, _mm_setzero_si128())) == 0xFFFF) continue;
        if (factor != 255) source = ScaleFour(source, factors);
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), OverFour(target, source));
    }
#endif
    for (; i < count; ++i) dst[i] = Over(dst[i], factor == 255 ? src[i] : ScaleBytes(src[i], factor));
}

// The source is one premultiplied pixel repeated. Callers deal with alpha 0 and 255 beforehand, so
// there are no shortcuts here.
void OverRowSolid(uint32_t* dst, uint32_t source, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i sources = _mm_set1_epi32(static_cast<int>(source));
    for (; i + 4 <= count; i += 4) {
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), OverFour(target, sources));
    }
#endif
    for (; i < count; ++i) dst[i] = Over(dst[i], source);
}

// Pixel index of the first centre at or after `value`; far-off values are pinned so the
// conversion stays defined (they are outside every clip anyway).
int CeilHalf(float value) {
    constexpr float LIMIT = 1e8f;
    // Written as a negated comparison so that a NaN also lands here, rather than reaching the
    // integer cast.
    if (!(value > -LIMIT)) return -static_cast<int>(LIMIT);
    if (value > LIMIT) return static_cast<int>(LIMIT);
    // Pixel 2 has its centre at 2.5, so 2.5 gives 2 and 2.6 gives 3. Used for both ends of a run,
    // this makes the start inclusive and the end exclusive, so shapes meeting at an edge neither
    // overlap nor leave a gap.
    return static_cast<int>(std::ceil(value - 0.5f));
}

// A straight colour as integers in 0..255, held in 32 bits so products of two need no casts.
struct Bytes {
    uint32_t r, g, b, a;
};
Bytes ColorBytes(const RasterVertex& v) {
    return {ToByte(v.r), ToByte(v.g), ToByte(v.b), ToByte(v.a)};
}

// An attribute over the triangle's plane: value = at0 + dx * (x - x0) + dy * (y - y0).
struct Plane {
    float at0 = 0, dx = 0, dy = 0;
    float At(float x, float y, float x0, float y0) const { return at0 + dx * (x - x0) + dy * (y - y0); }
};

// Solves for the two slopes from the differences along the edges leaving the first corner.
// `inverseArea` is 1 / (ex1 * ey2 - ex2 * ey1), so the caller must reject triangles without area
// first. With edges (1, 0) and (0, 1), dx is simply a1 - a0 and dy is a2 - a0.
Plane MakePlane(float a0, float a1, float a2, float ex1, float ey1, float ex2, float ey2, float inverseArea) {
    Plane plane;
    plane.at0 = a0;
    plane.dx = ((a1 - a0) * ey2 - (a2 - a0) * ey1) * inverseArea;
    plane.dy = ((a2 - a0) * ex1 - (a1 - a0) * ex2) * inverseArea;
    return plane;
}

// The x where the edge from `upper` to `lower` crosses the row centre; always computed from
// the same two ends in the same order, so neighbouring triangles agree to the bit.
inline float EdgeX(const RasterVertex& upper, const RasterVertex& lower, float y) {
    // Divides by the edge's height, so the ends must differ in y. Callers ensure this by asking
    // only for rows whose centre lies between the two.
    return upper.x + (y - upper.y) * (lower.x - upper.x) / (lower.y - upper.y);
}

}  // namespace

uint32_t SoftwareRaster::Pack(float r, float g, float b, float a) {
    return ToByte(a) << 24 | ToByte(r) << 16 | ToByte(g) << 8 | ToByte(b);
}

void SoftwareRaster::SetTarget(PixelView target) {
    // Only the view is kept, not the pixels, so the buffer must outlive the drawing done into it.
    m_Target = target;
    ClearClip();
}

void SoftwareRaster::ClearClip() {
    m_ClipLeft = 0;
    m_ClipTop = 0;
    m_ClipRight = m_Target.width;
    m_ClipBottom = m_Target.height;
}

// Replaces the previous clip rather than intersecting with it. Limits are cut to the target, which
// lets the drawing code index pixels without further checks. Reversed or outside limits leave left
// >= right or top >= bottom, which counts as empty.
void SoftwareRaster::SetClip(int left, int top, int right, int bottom) {
    m_ClipLeft = std::max(0, left);
    m_ClipTop = std::max(0, top);
    m_ClipRight = std::min(m_Target.width, right);
    m_ClipBottom = std::min(m_Target.height, bottom);
}

// Stores the word as given, with no blending and no premultiplying, so alpha is overwritten too.
void SoftwareRaster::Fill(uint32_t argb) {
    if (ClipIsEmpty()) return;
    for (int y = m_ClipTop; y < m_ClipBottom; ++y) {
        std::fill_n(m_Target.pixels + static_cast<std::ptrdiff_t>(y) * m_Target.stride + m_ClipLeft,
                    m_ClipRight - m_ClipLeft, argb);
    }
}

// Takes a straight colour and a run already cut to the clip. Only a translucent colour needs
// premultiplying, once for the whole run.
void SoftwareRaster::FlatSpan(uint32_t* row, int count, uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    if (alpha == 0) return;
    if (alpha == 255) {
        std::fill_n(row, count, argb);
        return;
    }
    OverRowSolid(row, PremultiplyPixel(argb), count);
}

void SoftwareRaster::DrawRect(float left, float top, float right, float bottom, const RasterVertex& color,
                              const TexelView* texture, float u0, float v0, float u1, float v1) {
    // Edges at 1.2 and 3.7 cover pixels 1, 2 and 3, whose centres are 1.5 to 3.5. A rectangle of
    // zero or reversed size leaves at the test below, before its width and height are used as
    // divisors.
    const int x0 = std::max(m_ClipLeft, CeilHalf(left)), x1 = std::min(m_ClipRight, CeilHalf(right));
    const int y0 = std::max(m_ClipTop, CeilHalf(top)), y1 = std::min(m_ClipBottom, CeilHalf(bottom));
    if (x0 >= x1 || y0 >= y1) return;
    const Bytes c = ColorBytes(color);
    if (texture == nullptr || texture->pixels == nullptr) {
        const uint32_t argb = c.a << 24 | c.r << 16 | c.g << 8 | c.b;
        for (int y = y0; y < y1; ++y)
            FlatSpan(m_Target.pixels + static_cast<std::ptrdiff_t>(y) * m_Target.stride + x0, x1 - x0, argb);
        return;
    }
    if (c.a == 0) return;
    // Which texel column each pixel column shows, worked out once for all rows (pixel
    // centres mapped into the texture, nearest texel).
    const double texelsPerPixelX = (u1 - u0) * texture->width / static_cast<double>(right - left);
    const double texelsPerPixelY = (v1 - v0) * texture->height / static_cast<double>(bottom - top);
    // Measured from the unclipped left edge to the first drawn centre, so clipping hides part of
    // the image without shifting it. At one texel a pixel, with left at 10 and the clip starting
    // at 14, sampling begins at texel 4.5.
    const double startX = u0 * texture->width + (x0 + 0.5 - left) * texelsPerPixelX;
    const double startY = v0 * texture->height + (y0 + 0.5 - top) * texelsPerPixelY;
    const int count = x1 - x0;
    auto column = [&](int i) {
        // Coordinates outside the texture repeat its edge texel instead of wrapping or reading
        // past the row.
        return std::clamp(static_cast<int>(std::floor(startX + i * texelsPerPixelX)), 0, texture->width - 1);
    };
    // At one texel a pixel (text, and images at their own size) a row is a straight run of
    // texels; otherwise each pixel column's texel is worked out once for all rows.
    const int firstColumn = column(0);
    // A run may be read directly only if no pixel in it needs clamping. The second test finds a
    // clamped start and the third a run past the last column.
    const bool straightRun = std::fabs(texelsPerPixelX - 1.0) < 1e-6 &&
                             firstColumn == static_cast<int>(std::floor(startX)) &&
                             firstColumn + count <= texture->width;
    if (!straightRun) {
        m_Columns.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) m_Columns[static_cast<size_t>(i)] = column(i);
    }
    // A white tint leaves only alpha to apply, and OverRow can do that through its factor without
    // a separate pass.
    const bool colorKept = c.r == 255 && c.g == 255 && c.b == 255;
    const int* columns = m_Columns.data();
    m_RowTexels.resize(static_cast<size_t>(count));
    for (int y = y0; y < y1; ++y) {
        const int ty = std::clamp(static_cast<int>(std::floor(startY + (y - y0) * texelsPerPixelY)), 0,
                                  texture->height - 1);
        const uint32_t* texels = texture->pixels + static_cast<std::ptrdiff_t>(ty) * texture->stride;
        uint32_t* row = m_Target.pixels + static_cast<std::ptrdiff_t>(y) * m_Target.stride + x0;
        const uint32_t* source = texels + firstColumn;
        // Tinting needs a writable copy, because the texels are const and shared by later draws.
        // An untinted straight run skips the copy and blends from the texture itself.
        if (!straightRun || !colorKept) {
            uint32_t* gathered = m_RowTexels.data();
            if (straightRun) {
                std::copy_n(source, count, gathered);
            } else {
                for (int i = 0; i < count; ++i) gathered[i] = texels[columns[i]];
            }
            if (!colorKept) {
                for (int i = 0; i < count; ++i) gathered[i] = Tint(gathered[i], c.r, c.g, c.b, c.a);
            }
            source = gathered;
        }
        // Tint has already applied the alpha, so passing it again would fade the row twice.
        OverRow(row, source, count, colorKept ? c.a : 255);
    }
}

// Works in place and must run once per image: 0x80FF0000 becomes 0x80800000, and a second pass
// would darken it to 0x80400000. The stride counts pixels, and words beyond `width` are left
// alone.
void SoftwareRaster::Premultiply(uint32_t* pixels, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) row[x] = PremultiplyPixel(row[x]);
    }
}

namespace {

// Which way a convex, simple outline turns (the sign of its corners' turns), or 0 when it is
// not convex, not simple or not finite. Simple: y changes direction twice (once down, once
// up) around the loop.
float ConvexTurn(const RasterVertex* const* corners, int count, float& top, float& bottom) {
    float turnSign = 0;
    int directionChanges = 0, firstDirection = 0, lastDirection = 0;
    top = corners[0]->y;
    bottom = top;
    for (int i = 0; i < count; ++i) {
        const RasterVertex& p = *corners[i];
        const RasterVertex& q = *corners[(i + 1) % count];
        const RasterVertex& r = *corners[(i + 2) % count];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
        const float turn = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
        if (turn != 0) {
            if (turnSign != 0 && (turn > 0) != (turnSign > 0)) return 0;
            turnSign = turn;
        }
        const int direction = q.y > p.y ? 1 : (q.y < p.y ? -1 : 0);
        if (direction != 0) {
            if (firstDirection == 0) {
                firstDirection = direction;
            } else if (direction != lastDirection) {
                ++directionChanges;
            }
            lastDirection = direction;
        }
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (lastDirection != firstDirection) ++directionChanges;
    return directionChanges > 2 ? 0 : turnSign;
}

// A fringe pixel must lie this far inside every hard edge, so it never spills across an edge
// the shape shares with its neighbour, whatever the rounding.
constexpr float HARD_EDGE_MARGIN = 0.01f;

}  // namespace

bool SoftwareRaster::DrawConvexPolygon(const RasterVertex* const* corners, int count, uint32_t argb,
                                       const uint8_t* softEdges) {
    if (count < 3) return false;
    float top = 0, bottom = 0;
    const float turnSign = ConvexTurn(corners, count, top, bottom);
    if (turnSign == 0) return false;
    if (ClipIsEmpty() || (argb >> 24) == 0) return true;
    const int rowStart = std::max(m_ClipTop, CeilHalf(top));
    const int rowEnd = std::min(m_ClipBottom, CeilHalf(bottom));
    MarkPolygonRows(corners, count, rowStart, rowEnd);
    for (int row = rowStart; row < rowEnd; ++row) {
        int x0 = 0, x1 = 0;
        if (!PolygonRowSpan(row, rowStart, x0, x1)) continue;
        x0 = std::max(m_ClipLeft, x0);
        x1 = std::min(m_ClipRight, x1);
        if (x0 < x1) FlatSpan(TargetRow(row) + x0, x1 - x0, argb);
    }
    if (softEdges == nullptr || !SetUpEdgeLines(corners, count, softEdges, turnSign)) return true;
    const uint32_t source = PremultiplyPixel(argb);
    DrawFringe(
        top, bottom,
        [this, rowStart, rowEnd](int row, int& x0, int& x1) {
            return row >= rowStart && row < rowEnd && PolygonRowSpan(row, rowStart, x0, x1);
        },
        [source](int, int) { return source; });
    return true;
}

void SoftwareRaster::MarkPolygonRows(const RasterVertex* const* corners, int count, int rowStart,
                                     int rowEnd) {
    const size_t rows = rowStart < rowEnd ? static_cast<size_t>(rowEnd - rowStart) : 0;
    m_RowLeft.assign(rows, std::numeric_limits<float>::max());
    m_RowRight.assign(rows, std::numeric_limits<float>::lowest());
    // Each edge marks the rows whose centres it spans, with the same arithmetic (and so the
    // same pixels) as the triangle path.
    for (int i = 0; i < count && rows > 0; ++i) {
        const RasterVertex* upper = corners[i];
        const RasterVertex* lower = corners[(i + 1) % count];
        if (lower->y < upper->y || (lower->y == upper->y && lower->x < upper->x)) std::swap(upper, lower);
        if (lower->y == upper->y) continue;
        const int first = std::max(rowStart, CeilHalf(upper->y));
        const int last = std::min(rowEnd, CeilHalf(lower->y));
        for (int row = first; row < last; ++row) {
            const float x = EdgeX(*upper, *lower, static_cast<float>(row) + 0.5f);
            const size_t index = static_cast<size_t>(row - rowStart);
            m_RowLeft[index] = std::min(m_RowLeft[index], x);
            m_RowRight[index] = std::max(m_RowRight[index], x);
        }
    }
}

bool SoftwareRaster::PolygonRowSpan(int row, int rowStart, int& x0, int& x1) const {
    const size_t index = static_cast<size_t>(row - rowStart);
    if (m_RowLeft[index] > m_RowRight[index]) return false;
    x0 = CeilHalf(m_RowLeft[index]);
    x1 = CeilHalf(m_RowRight[index]);
    return x0 < x1;
}

bool SoftwareRaster::SetUpEdgeLines(const RasterVertex* const* corners, int count, const uint8_t* softEdges,
                                    float turnSign) {
    m_EdgeLines.clear();
    bool anySoft = false;
    const float inside = turnSign > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < count; ++i) {
        const RasterVertex& p = *corners[i];
        const RasterVertex& q = *corners[(i + 1) % count];
        const float ex = q.x - p.x, ey = q.y - p.y;
        const float length = std::sqrt(ex * ex + ey * ey);
        if (!(length > 1e-6f)) continue;
        // Signed distance in pixels, positive inside: the cross product of the edge with the
        // way to the point, over the edge's length.
        const float scale = inside / length;
        m_EdgeLines.push_back({-ey * scale, ex * scale, (ey * p.x - ex * p.y) * scale, std::min(p.y, q.y),
                               std::max(p.y, q.y), softEdges[i] != 0});
        anySoft = anySoft || softEdges[i] != 0;
    }
    return anySoft;
}

void SoftwareRaster::SortEdgesIntoRows(int rowStart, int rowEnd) {
    // A convex outline crosses each row twice; only the edges within a pixel of a row can
    // bound its fringe or cut its pixels short (the corners of round shapes are blunt).
    constexpr float NEAR_ROW = 1.0f;
    const size_t rows = static_cast<size_t>(rowEnd - rowStart);
    m_RowEdgeStart.assign(rows + 1, 0);
    auto rowsNear = [&](const EdgeLine& line, int& first, int& last) {
        first = std::max(rowStart, CeilHalf(line.top - NEAR_ROW));
        last = std::min(rowEnd, CeilHalf(line.bottom + NEAR_ROW));
    };
    for (const EdgeLine& line : m_EdgeLines) {
        int first = 0, last = 0;
        rowsNear(line, first, last);
        for (int row = first; row < last; ++row) ++m_RowEdgeStart[static_cast<size_t>(row - rowStart) + 1];
    }
    for (size_t row = 0; row < rows; ++row) m_RowEdgeStart[row + 1] += m_RowEdgeStart[row];
    m_RowEdges.resize(m_RowEdgeStart[rows]);
    m_RowEdgeFill.assign(m_RowEdgeStart.begin(), m_RowEdgeStart.end() - 1);
    for (size_t edge = 0; edge < m_EdgeLines.size(); ++edge) {
        int first = 0, last = 0;
        rowsNear(m_EdgeLines[edge], first, last);
        for (int row = first; row < last; ++row)
            m_RowEdges[m_RowEdgeFill[static_cast<size_t>(row - rowStart)]++] = static_cast<int>(edge);
    }
}

template <class HardSpan, class Shade>
void SoftwareRaster::DrawFringe(float top, float bottom, HardSpan hardSpan, Shade shade) {
    // A pixel whose centre lies within half a pixel outside a soft edge is partly covered:
    // it is blended by how far in it reaches (0.5 + the signed distance, the area of a
    // pixel cut straight by the edge). Pixels drawn whole by the fill are left alone, so a
    // shape keeps its exact pixels inside and grows by about an eighth of a pixel all round.
    constexpr float REACH = 0.5f;
    constexpr size_t FEW_EDGES = 6;  // triangles and quads: every edge on every row
    const int rowStart = std::max(m_ClipTop, CeilHalf(top - REACH));
    const int rowEnd = std::min(m_ClipBottom, CeilHalf(bottom + REACH));
    if (rowStart >= rowEnd) return;
    const bool sorted = m_EdgeLines.size() > FEW_EDGES;
    if (sorted) SortEdgesIntoRows(rowStart, rowEnd);
    for (int row = rowStart; row < rowEnd; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        const size_t index = static_cast<size_t>(row - rowStart);
        const size_t first = sorted ? m_RowEdgeStart[index] : 0;
        const size_t last = sorted ? m_RowEdgeStart[index + 1] : m_EdgeLines.size();
        float low = std::numeric_limits<float>::lowest(), high = std::numeric_limits<float>::max();
        m_ActiveLines.clear();
        for (size_t i = first; i < last; ++i) {
            const EdgeLine& line = m_EdgeLines[sorted ? static_cast<size_t>(m_RowEdges[i]) : i];
            const float rowValue = line.b * y + line.c;
            const float threshold = line.soft ? -REACH : HARD_EDGE_MARGIN;
            if (line.a > 1e-6f) {
                low = std::max(low, (threshold - rowValue) / line.a);
            } else if (line.a < -1e-6f) {
                high = std::min(high, (threshold - rowValue) / line.a);
            } else if (rowValue <= threshold) {
                high = low;
            }
            if (line.soft) m_ActiveLines.push_back({line.a, rowValue + REACH});
        }
        if (!(low < high)) continue;
        const int x0 = std::max(m_ClipLeft, CeilHalf(low)), x1 = std::min(m_ClipRight, CeilHalf(high));
        if (x0 >= x1) continue;
        int fillStart = x1, fillEnd = x1;
        if (hardSpan(row, fillStart, fillEnd)) {
            fillStart = std::clamp(fillStart, x0, x1);
            fillEnd = std::clamp(fillEnd, fillStart, x1);
        } else {
            fillStart = fillEnd = x1;
        }
        uint32_t* line = TargetRow(row);
        auto blend = [&](int x) {
            const float centre = static_cast<float>(x) + 0.5f;
            float coverage = 1;
            for (const ActiveLine& active : m_ActiveLines)
                coverage = std::min(coverage, active.a * centre + active.offset);
            const uint32_t factor = coverage > 0 ? static_cast<uint32_t>(coverage * 255.0f + 0.5f) : 0;
            if (factor != 0) line[x] = Over(line[x], ScaleBytes(shade(x, row), factor));
        };
        for (int x = x0; x < fillStart; ++x) blend(x);
        for (int x = fillEnd; x < x1; ++x) blend(x);
    }
}

// The corners top to bottom, the row range they cover inside the clip, and the attribute
// planes once they are needed.
struct SoftwareRaster::TriangleSetup {
    const RasterVertex* top;
    const RasterVertex* middle;
    const RasterVertex* bottom;
    float ex1, ey1, ex2, ey2, area;
    int rowStart, rowEnd;
    Plane red, green, blue, alpha, u, v;
    bool sameColorAlongRows = false;

    // The row's pixel centres inside the triangle, before the clip: [first, last).
    void RowEdges(float y, float& left, float& right) const {
        const float longX = EdgeX(*top, *bottom, y);
        const float shortX = y < middle->y ? EdgeX(*top, *middle, y) : EdgeX(*middle, *bottom, y);
        left = std::min(longX, shortX);
        right = std::max(longX, shortX);
    }
    // The premultiplied colour a pixel outside the rows (an edge's fringe) would have.
    uint32_t ShadeAt(int x, int row, const TexelView* texture) const;
    Bytes ColorAt(float x, float y) const {
        return ColorBytes(RasterVertex{0, 0, red.At(x, y, top->x, top->y), green.At(x, y, top->x, top->y),
                                       blue.At(x, y, top->x, top->y), alpha.At(x, y, top->x, top->y)});
    }
};

bool SoftwareRaster::SetUpTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                                   TriangleSetup& setup) const {
    // Top to bottom; ties by x so two triangles sort a shared pair of corners alike.
    const RasterVertex* p[3] = {&a, &b, &c};
    auto above = [](const RasterVertex* first, const RasterVertex* second) {
        return first->y < second->y || (first->y == second->y && first->x < second->x);
    };
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    if (above(p[2], p[1])) std::swap(p[1], p[2]);
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    setup.top = p[0];
    setup.middle = p[1];
    setup.bottom = p[2];
    setup.ex1 = p[1]->x - p[0]->x;
    setup.ey1 = p[1]->y - p[0]->y;
    setup.ex2 = p[2]->x - p[0]->x;
    setup.ey2 = p[2]->y - p[0]->y;
    setup.area = setup.ex1 * setup.ey2 - setup.ex2 * setup.ey1;
    if (!(std::fabs(setup.area) > 1e-8f)) return false;  // no area (or not a number)
    setup.rowStart = std::max(m_ClipTop, CeilHalf(p[0]->y));
    setup.rowEnd = std::min(m_ClipBottom, CeilHalf(p[2]->y));
    return setup.rowStart < setup.rowEnd;
}

void SoftwareRaster::SetUpPlanes(TriangleSetup& setup, bool textured) const {
    const float inverseArea = 1.0f / setup.area;
    auto plane = [&](float RasterVertex::*member) {
        return MakePlane(setup.top->*member, setup.middle->*member, setup.bottom->*member, setup.ex1,
                         setup.ey1, setup.ex2, setup.ey2, inverseArea);
    };
    setup.red = plane(&RasterVertex::r);
    setup.green = plane(&RasterVertex::g);
    setup.blue = plane(&RasterVertex::b);
    setup.alpha = plane(&RasterVertex::a);
    setup.sameColorAlongRows = std::fabs(setup.red.dx) < 1e-6f && std::fabs(setup.green.dx) < 1e-6f &&
                               std::fabs(setup.blue.dx) < 1e-6f && std::fabs(setup.alpha.dx) < 1e-6f;
    if (textured) {
        setup.u = plane(&RasterVertex::u);
        setup.v = plane(&RasterVertex::v);
    }
}

bool SoftwareRaster::ClippedRow(const TriangleSetup& setup, int row, int& x0, int& x1) const {
    float left = 0, right = 0;
    setup.RowEdges(static_cast<float>(row) + 0.5f, left, right);
    x0 = std::max(m_ClipLeft, CeilHalf(left));
    x1 = std::min(m_ClipRight, CeilHalf(right));
    return x0 < x1;
}

uint32_t* SoftwareRaster::TargetRow(int row) const {
    return m_Target.pixels + static_cast<std::ptrdiff_t>(row) * m_Target.stride;
}

void SoftwareRaster::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                                  const TexelView* texture, const uint8_t* softEdges) {
    if (ClipIsEmpty()) return;
    if (texture != nullptr && texture->pixels == nullptr) texture = nullptr;
    TriangleSetup setup;
    const bool rowsInClip = SetUpTriangle(a, b, c, setup);
    if (!(std::fabs(setup.area) > 1e-8f)) return;
    const bool flat = texture == nullptr && a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g &&
                      a.b == b.b && a.b == c.b && a.a == b.a && a.a == c.a;
    if (flat) {
        if (rowsInClip) DrawFlatTriangle(setup, Pack(a.r, a.g, a.b, a.a));
    } else {
        SetUpPlanes(setup, texture != nullptr);
        if (rowsInClip) DrawShadedTriangle(setup, texture);
    }
    if (softEdges == nullptr) return;
    const RasterVertex* corners[3] = {&a, &b, &c};
    const float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (!SetUpEdgeLines(corners, 3, softEdges, turn)) return;
    auto hardSpan = [&setup](int row, int& x0, int& x1) {
        if (row < CeilHalf(setup.top->y) || row >= CeilHalf(setup.bottom->y)) return false;
        float left = 0, right = 0;
        setup.RowEdges(static_cast<float>(row) + 0.5f, left, right);
        x0 = CeilHalf(left);
        x1 = CeilHalf(right);
        return x0 < x1;
    };
    if (flat) {
        const uint32_t argb = Pack(a.r, a.g, a.b, a.a);
        if ((argb >> 24) == 0) return;
        const uint32_t source = PremultiplyPixel(argb);
        DrawFringe(setup.top->y, setup.bottom->y, hardSpan, [source](int, int) { return source; });
        return;
    }
    DrawFringe(setup.top->y, setup.bottom->y, hardSpan,
               [&setup, texture](int x, int row) { return setup.ShadeAt(x, row, texture); });
}

void SoftwareRaster::DrawShadedTriangle(const TriangleSetup& setup, const TexelView* texture) {
    for (int row = setup.rowStart; row < setup.rowEnd; ++row) {
        int x0 = 0, x1 = 0;
        if (!ClippedRow(setup, row, x0, x1)) continue;
        if (texture == nullptr && setup.sameColorAlongRows) {
            const Bytes color = setup.ColorAt(static_cast<float>(x0) + 0.5f, static_cast<float>(row) + 0.5f);
            FlatSpan(TargetRow(row) + x0, x1 - x0, color.a << 24 | color.r << 16 | color.g << 8 | color.b);
        } else if (texture != nullptr && setup.sameColorAlongRows) {
            TexturedRowOneTint(setup, *texture, row, x0, x1);
        } else {
            BlendedRowPerPixel(setup, texture, row, x0, x1);
        }
    }
}

void SoftwareRaster::DrawFlatTriangle(const TriangleSetup& setup, uint32_t argb) {
    if ((argb >> 24) == 0) return;
    for (int row = setup.rowStart; row < setup.rowEnd; ++row) {
        int x0 = 0, x1 = 0;
        if (ClippedRow(setup, row, x0, x1)) FlatSpan(TargetRow(row) + x0, x1 - x0, argb);
    }
}

void SoftwareRaster::TexturedRowOneTint(const TriangleSetup& setup, const TexelView& texture, int row, int x0,
                                        int x1) {
    // One tint for the whole row (sprites, textured shapes): gather the texels, then blend
    // the row in one go.
    const float startX = static_cast<float>(x0) + 0.5f, y = static_cast<float>(row) + 0.5f;
    const Bytes tint = setup.ColorAt(startX, y);
    if (tint.a == 0) return;
    const int count = x1 - x0;
    m_RowTexels.resize(static_cast<size_t>(count));
    uint32_t* gathered = m_RowTexels.data();
    const float width = static_cast<float>(texture.width), height = static_cast<float>(texture.height);
    const float topX = setup.top->x, topY = setup.top->y;
    float tu = setup.u.At(startX, y, topX, topY) * width, tv = setup.v.At(startX, y, topX, topY) * height;
    const float stepU = setup.u.dx * width, stepV = setup.v.dx * height;
    for (int i = 0; i < count; ++i, tu += stepU, tv += stepV) {
        const int tx = std::clamp(static_cast<int>(tu), 0, texture.width - 1);
        const int ty = std::clamp(static_cast<int>(tv), 0, texture.height - 1);
        gathered[i] = texture.pixels[static_cast<std::ptrdiff_t>(ty) * texture.stride + tx];
    }
    const bool colorKept = tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (!colorKept) {
        for (int i = 0; i < count; ++i) gathered[i] = Tint(gathered[i], tint.r, tint.g, tint.b, tint.a);
    }
    OverRow(TargetRow(row) + x0, gathered, count, colorKept ? tint.a : 255);
}

void SoftwareRaster::BlendedRowPerPixel(const TriangleSetup& setup, const TexelView* texture, int row, int x0,
                                        int x1) {
    const float startX = static_cast<float>(x0) + 0.5f, y = static_cast<float>(row) + 0.5f;
    const float topX = setup.top->x, topY = setup.top->y;
    float cr = setup.red.At(startX, y, topX, topY), cg = setup.green.At(startX, y, topX, topY);
    float cb = setup.blue.At(startX, y, topX, topY), ca = setup.alpha.At(startX, y, topX, topY);
    float tu = texture != nullptr ? setup.u.At(startX, y, topX, topY) : 0;
    float tv = texture != nullptr ? setup.v.At(startX, y, topX, topY) : 0;
    uint32_t* line = TargetRow(row);
    for (int x = x0; x < x1; ++x) {
        const uint32_t r = ToByte(cr), g = ToByte(cg), bl = ToByte(cb), al = ToByte(ca);
        if (texture != nullptr) {
            const int tx =
                std::clamp(static_cast<int>(tu * static_cast<float>(texture->width)), 0, texture->width - 1);
            const int ty = std::clamp(static_cast<int>(tv * static_cast<float>(texture->height)), 0,
                                      texture->height - 1);
            line[x] = Over(
                line[x],
                Tint(texture->pixels[static_cast<std::ptrdiff_t>(ty) * texture->stride + tx], r, g, bl, al));
            tu += setup.u.dx;
            tv += setup.v.dx;
        } else if (al != 0) {
            line[x] = Over(line[x], PremultiplyPixel(al << 24 | r << 16 | g << 8 | bl));
        }
        cr += setup.red.dx;
        cg += setup.green.dx;
        cb += setup.blue.dx;
        ca += setup.alpha.dx;
    }
}

uint32_t SoftwareRaster::TriangleSetup::ShadeAt(int x, int row, const TexelView* texture) const {
    const float centreX = static_cast<float>(x) + 0.5f, y = static_cast<float>(row) + 0.5f;
    const Bytes color = ColorAt(centreX, y);
    if (texture == nullptr) return PremultiplyPixel(color.a << 24 | color.r << 16 | color.g << 8 | color.b);
    const float u0 = u.At(centreX, y, top->x, top->y), v0 = v.At(centreX, y, top->x, top->y);
    const int tx =
        std::clamp(static_cast<int>(u0 * static_cast<float>(texture->width)), 0, texture->width - 1);
    const int ty =
        std::clamp(static_cast<int>(v0 * static_cast<float>(texture->height)), 0, texture->height - 1);
    return Tint(texture->pixels[static_cast<std::ptrdiff_t>(ty) * texture->stride + tx], color.r, color.g,
                color.b, color.a);
}

}  // namespace keldra::engine
