/*
 * Paints triangles, clears, images and text either through an SDL_Renderer or straight into a
 * 32-bit surface with the software rasteriser; DrawsIntoSurface() picks the path. Callers use a
 * bottom-left origin, and y is flipped here on the way to the backend. Clips are a stack of
 * already intersected rectangles, and m_ClipEmpty tells the drawing calls to do nothing, because
 * an empty clip is not passed on. Text goes from a style to a font request, to an open font, to a
 * cached white line texture that is tinted when drawn. Textures share the painter's m_Life, which
 * ties them to it and tells them when it has gone.
 */
#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace keldra::engine {

class SdlTexture final : public Texture {
public:
    // Exactly one of `texture` (renderer painters) and `surface` (surface painters) is set;
    // the texture takes ownership of it.
    SdlTexture(SDL_Texture* texture, SDL_Surface* surface, int width, int height,
               std::shared_ptr<SdlPainter::RendererLife> life)
        : m_Texture(texture), m_Surface(surface), m_Width(width), m_Height(height), m_Life(std::move(life)) {}
    ~SdlTexture() override {
        // Once the renderer is gone SDL has freed the texture with it.
        if (m_Texture != nullptr && m_Life->alive) SDL_DestroyTexture(m_Texture);
        // The surface is plain memory with no tie to the renderer, so it is freed whether or not
        // the painter is still there.
        if (m_Surface != nullptr) SDL_FreeSurface(m_Surface);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    SDL_Texture* Native() const { return m_Texture; }
    TexelView Texels() const {
        if (m_Surface == nullptr) return {};
        // The stride is counted in pixels, not bytes, and may exceed the width: a row of 10 pixels
        // with a pitch of 48 bytes has a stride of 12.
        return {static_cast<const uint32_t*>(m_Surface->pixels), m_Surface->w, m_Surface->h,
                m_Surface->pitch / 4};
    }
    // Serves as the painter's identity. Resolve compares it by address, and since the texture
    // shares ownership of the record, that address cannot pass to another painter while the
    // texture lives.
    const SdlPainter::RendererLife* Life() const { return m_Life.get(); }

private:
    SDL_Texture* m_Texture;
    SDL_Surface* m_Surface;
    int m_Width, m_Height;
    std::shared_ptr<SdlPainter::RendererLife> m_Life;
};

namespace {

Uint8 ToByte(float channel) {
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 127.5 and then 128. The
    // clamp keeps channels above 1 from wrapping round.
    return static_cast<Uint8>(Clamp01(channel) * 255.0f + 0.5f);
}

// Pixel edges of a bottom-left rectangle in SDL's top-left coordinates.
SDL_Rect ToSdlRect(PixelRect rect, int targetHeight) {
    // Each edge is rounded on its own, rather than the width, so rectangles that touch still touch
    // afterwards. With x 10.4 and width 5.2, the edges 10.4 and 15.6 become 10 and 16, a width of
    // 6.
    const int left = static_cast<int>(std::lround(rect.x));
    const int right = static_cast<int>(std::lround(rect.x + rect.width));
    const int bottom = static_cast<int>(std::lround(rect.y));
    const int top = static_cast<int>(std::lround(rect.y + rect.height));
    return SDL_Rect{left, targetHeight - top, right - left, top - bottom};
}

// Rectangles that do not overlap give a zero size, never a negative one: spans 0 to 10 and 20 to
// 30 give x 20 and width max(0, 10 - 20) = 0.
PixelRect Intersect(PixelRect a, PixelRect b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    return PixelRect{left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

// Cuts at a character boundary so a limit never splits a UTF-8 sequence.
size_t Utf8Prefix(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // Steps back while the first byte left out is a continuation byte (10xxxxxx). For one ASCII
    // letter and then a two-byte character with a limit of 2, text[2] is a continuation byte, so
    // the cut moves to 1 and the whole character is dropped.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

void AppendNumber(std::string& out, int value) {
    // Sixteen characters hold any 32-bit int, which needs at most eleven with its sign, so the
    // conversion cannot run out of room.
    char buffer[16];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    out.append(buffer, end);
}

// Keeps texel arithmetic in range whatever texture coordinates come in.
constexpr float UV_LIMIT = 1e4f;

// The four corners of two triangles and the two corners they share; false unless there are
// exactly four corners with two shared.
bool QuadCorners(const int* six, int (&corners)[4], int (&shared)[2]) {
    // Indices are compared, not positions: 0, 1, 2, 0, 2, 3 gives corners 0, 1, 2, 3 and shared 0,
    // 2. Triangles that meet at equal points under different indices do not count as sharing them.
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        if (std::find(corners, corners + count, six[i]) != corners + count) continue;
        if (count == 4) return false;
        corners[count++] = six[i];
    }
    int sharedCount = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::find(six + 3, six + 6, six[i]) == six + 6) continue;
        if (sharedCount == 2) return false;
        shared[sharedCount++] = six[i];
    }
    // The counts can still fall short here, as when a triangle repeats an index.
    return count == 4 && sharedCount == 2;
}

// An axis-aligned rectangle with one texture coordinate per edge; y is still counted up from the
// bottom.
struct UprightQuad {
    float left = 0, right = 0, bottom = 0, top = 0;
    float uLeft = 0, uRight = 0, vBottom = 0, vTop = 0;
    PaintVertex corner;  // carries the colour
};

// Two triangles that split an upright rectangle along a diagonal, in one colour, with
// texture coordinates that follow the axes: exactly that rectangle, drawable as one.
std::optional<UprightQuad> FindUprightQuad(std::span<const PaintVertex> vertices, const int* six) {
    int corners[4], shared[2];
    if (!QuadCorners(six, corners, shared)) return std::nullopt;
    auto at = [&vertices](int index) -> const PaintVertex& { return vertices[static_cast<size_t>(index)]; };
    UprightQuad quad;
    quad.corner = at(corners[0]);
    // The extent starts at the first corner and grows from there, so each edge is a copy of some
    // corner's coordinate and the exact comparisons below are meaningful.
    quad.left = quad.right = quad.corner.position.x;
    quad.bottom = quad.top = quad.corner.position.y;
    for (int corner : corners) {
        const PaintVertex& v = at(corner);
        // DrawRect is given a single colour, so a quad with a gradient has to go on as triangles.
        if (!(v.color == quad.corner.color)) return std::nullopt;
        quad.left = std::min(quad.left, v.position.x);
        quad.right = std::max(quad.right, v.position.x);
        quad.bottom = std::min(quad.bottom, v.position.y);
        quad.top = std::max(quad.top, v.position.y);
    }
    for (int corner : corners) {
        const PaintVertex& v = at(corner);
        const bool onLeft = v.position.x == quad.left, onBottom = v.position.y == quad.bottom;
        // Each corner has to lie on an edge in both x and y. A NaN position equals nothing and is
        // turned away here too.
        if ((!onLeft && v.position.x != quad.right) || (!onBottom && v.position.y != quad.top))
            return std::nullopt;
        (onLeft ? quad.uLeft : quad.uRight) = v.uv.x;
        (onBottom ? quad.vBottom : quad.vTop) = v.uv.y;
    }
    // The pass above kept the last coordinate seen for each edge; this one checks that all corners
    // on an edge agree, which turns away a rotated or skewed texture mapping.
    for (int corner : corners) {
        const PaintVertex& v = at(corner);
        if (v.uv.x != (v.position.x == quad.left ? quad.uLeft : quad.uRight) ||
            v.uv.y != (v.position.y == quad.bottom ? quad.vBottom : quad.vTop))
            return std::nullopt;
    }
    // Two triangles standing on one shared side would overlap and leave part of the rectangle
    // bare. A rectangle without width or height ends here as well, since its corners all have the
    // same x or the same y.
    const Vec2 a = at(shared[0]).position, b = at(shared[1]).position;
    if (a.x == b.x || a.y == b.y) return std::nullopt;  // they share a side, not a diagonal
    return quad;
}

}  // namespace

// The renderer is borrowed and must outlive the painter, whose destructor still destroys cached
// textures that belong to it.
SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlPainterOptions options)
    : m_Renderer(renderer), m_Options(std::move(options)), m_Life(std::make_shared<RendererLife>()) {
    m_Life->renderer = renderer;
    if (TTF_Init() != 0) LogError("text: SDL_ttf failed to start: ", TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    SetTargetSize(width, height);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
}

// The surface must not be null here, as its size is read at once; SetSurface itself does accept
// null.
SdlPainter::SdlPainter(SDL_Surface* surface, SdlPainterOptions options)
    : m_Options(std::move(options)), m_Life(std::make_shared<RendererLife>()) {
    if (TTF_Init() != 0) LogError("text: SDL_ttf failed to start: ", TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    SetSurface(surface, 0, 0, surface->w, surface->h);
}

// Points the rasteriser at part of a surface, the area being counted from the surface's top-left.
// A null surface, or one with another pixel layout, gives an empty view and a 0 x 0 target instead
// of an error.
void SdlPainter::SetSurface(SDL_Surface* surface, int areaX, int areaY, int areaWidth, int areaHeight) {
    // Only 32-bit pixels with red, green and blue where ARGB keeps them are drawn into.
    const bool usable = surface != nullptr && surface->format->BytesPerPixel == 4 &&
                        surface->format->Rmask == 0x00FF0000u && surface->format->Gmask == 0x0000FF00u &&
                        surface->format->Bmask == 0x000000FFu;
    // The start is clamped before the size so that the room left is never negative: an area 100
    // wide at x 500 on a surface 540 wide is cut to 40.
    areaX = std::clamp(areaX, 0, usable ? surface->w : 0);
    areaY = std::clamp(areaY, 0, usable ? surface->h : 0);
    areaWidth = usable ? std::clamp(areaWidth, 0, surface->w - areaX) : 0;
    areaHeight = usable ? std::clamp(areaHeight, 0, surface->h - areaY) : 0;
    PixelView view;
    if (usable) {
        // The stride stays that of the whole surface, so one step down from inside the area lands
        // in the same column of the next row.
        const int stride = surface->pitch / 4;
        view = {static_cast<uint32_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(areaY) * stride + areaX,
                areaWidth, areaHeight, stride};
    }
    m_Raster.SetTarget(view);
    SetTargetSize(areaWidth, areaHeight);
}

SdlPainter::~SdlPainter() {
    // The index goes first because its keys are views into the entries' strings. Both caches are
    // dropped while m_Life is still alive, so the SDL textures only they hold are destroyed here.
    m_TextIndex.clear();
    m_TextEntries.clear();
    m_Textures.clear();
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (FontEntry& entry : m_Fonts) TTF_CloseFont(entry.font);
    m_Fonts.clear();
    // Textures still held elsewhere must not touch the renderer after this.
    m_Life->alive = false;
    TTF_Quit();
}

void SdlPainter::SetTargetSize(int width, int height) {
    m_TargetWidth = std::max(0, width);
    m_TargetHeight = std::max(0, height);
    // The clip stack is in bottom-left coordinates, so its flipped rectangle depends on the height
    // and has to be worked out again.
    ApplyClip();
}

void SdlPainter::Clear(Color color) {
    if (m_ClipEmpty) return;
    if (DrawsIntoSurface()) {
        m_Raster.Fill(SoftwareRaster::Pack(color.r, color.g, color.b, color.a));
        return;
    }
    // Blending is off for the fill so that a translucent colour replaces the pixels, alpha
    // included, and is put back for later draws. SDL_RenderClear would not do, as it ignores the
    // clip rectangle.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderFillRect(m_Renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
}

const SdlTexture* SdlPainter::Resolve(const Texture* texture) {
    if (texture == nullptr) return nullptr;
    auto* native = dynamic_cast<const SdlTexture*>(texture);
    if (native == nullptr || native->Life() != m_Life.get()) {
        // One report per painter keeps a texture that is drawn every frame from flooding the log.
        if (!m_ReportedForeignTexture) {
            LogError("painter: a texture from another painter was drawn; drawing it untextured");
            m_ReportedForeignTexture = true;
        }
        return nullptr;
    }
    return native;
}

void SdlPainter::DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                               const Texture* texture) {
    if (m_ClipEmpty || indices.size() < 3 || vertices.empty()) return;
    const int vertexCount = static_cast<int>(vertices.size());
    // One bad index rejects the whole draw, because everything below looks up vertices without
    // checking again.
    const bool indicesValid =
        indices.size() % 3 == 0 && std::all_of(indices.begin(), indices.end(), [vertexCount](int index) {
            return index >= 0 && index < vertexCount;
        });
    if (!indicesValid) {
        if (!m_ReportedBadIndices) {
            LogError("painter: triangle indices out of range or not in threes; the draw was skipped");
            m_ReportedBadIndices = true;
        }
        return;
    }
    const SdlTexture* native = Resolve(texture);
    if (DrawsIntoSurface()) {
        const TexelView texels = native != nullptr ? native->Texels() : TexelView{};
        bool outlineMarked = false;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            // Two triangles making an upright rectangle (most of the UI) take the fast path.
            if (i + 5 < indices.size() && DrawRectQuad(vertices, &indices[i], native)) {
                // The loop step adds the other three, so six indices are passed over in all.
                i += 3;
                continue;
            }
            // Marked for the whole index list at once, as matching edges may lie anywhere in it,
            // and only when the first triangle outside a rectangle turns up, so a draw made of
            // rectangles alone never pays for the sort.
            if (!outlineMarked) {
                MarkOutlineEdges(vertices, indices);
                outlineMarked = true;
            }
            // So does a fan of one colour around a convex outline (round shapes, mesh faces).
            if (native == nullptr) {
                // The result counts triangles that are already drawn; 0 means nothing was, and
                // this triangle goes to DrawTriangle below.
                if (const size_t fan = DrawFlatFan(vertices, indices.subspan(i), &m_OutlineEdges[i]);
                    fan > 0) {
                    // A fan of 4 triangles covers 12 indices: 9 are added here and 3 by the loop.
                    i += fan * 3 - 3;
                    continue;
                }
            }
            m_Raster.DrawTriangle(ToRaster(vertices[static_cast<size_t>(indices[i])]),
                                  ToRaster(vertices[static_cast<size_t>(indices[i + 1])]),
                                  ToRaster(vertices[static_cast<size_t>(indices[i + 2])]),
                                  native != nullptr ? &texels : nullptr, &m_OutlineEdges[i]);
        }
        return;
    }
    m_Vertices.resize(vertices.size());
    const float height = static_cast<float>(m_TargetHeight);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const PaintVertex& source = vertices[i];
        // The sum is NaN or infinite if either part is, so one test covers both. A single such
        // vertex drops the whole draw.
        if (!std::isfinite(source.position.x + source.position.y)) return;  // SDL has no answer for these
        SDL_Vertex& target = m_Vertices[i];
        target.position = {source.position.x, height - source.position.y};
        target.color = {ToByte(source.color.r), ToByte(source.color.g), ToByte(source.color.b),
                        ToByte(source.color.a)};
        target.tex_coord = {source.uv.x, source.uv.y};
    }
    SDL_RenderGeometry(m_Renderer, native != nullptr ? native->Native() : nullptr, m_Vertices.data(),
                       vertexCount, indices.data(), static_cast<int>(indices.size()));
}

void SdlPainter::PushClip(PixelRect rect) {
    // Storing the intersection makes the top of the stack the complete clip, so PopClip only has
    // to uncover the one below.
    PixelRect clipped = m_ClipStack.empty() ? rect : Intersect(m_ClipStack.back(), rect);
    // The first rectangle does not go through Intersect, so a negative size is cut to zero here.
    clipped.width = std::max(0.0f, clipped.width);
    clipped.height = std::max(0.0f, clipped.height);
    m_ClipStack.push_back(clipped);
    ApplyClip();
}

void SdlPainter::PopClip() {
    if (m_ClipStack.empty()) {
        LogWarning("painter: PopClip without a matching PushClip");
        return;
    }
    m_ClipStack.pop_back();
    ApplyClip();
}

// Turns the top of the stack into the state of the backend in use; push, pop and a change of
// target size all end here.
void SdlPainter::ApplyClip() {
    m_ClipEmpty = false;
    if (m_ClipStack.empty()) {
        if (DrawsIntoSurface()) {
            m_Raster.ClearClip();
        } else {
            SDL_RenderSetClipRect(m_Renderer, nullptr);
        }
        return;
    }
    const SDL_Rect rect = ToSdlRect(m_ClipStack.back(), m_TargetHeight);
    // SDL takes an empty clip rectangle as "no clipping", the opposite of what nesting means.
    if (rect.w <= 0 || rect.h <= 0) {
        // The backend keeps its previous clip in this case, which is why the drawing calls have to
        // test m_ClipEmpty themselves.
        m_ClipEmpty = true;
        return;
    }
    if (DrawsIntoSurface()) {
        // SetClip takes the right and bottom edges, not a size.
        m_Raster.SetClip(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
        m_ClipEmpty = m_Raster.ClipIsEmpty();
    } else {
        SDL_RenderSetClipRect(m_Renderer, &rect);
    }
}

// Draws the longest run at the start of the indices that forms one fan and returns its number of
// triangles. 0, 1, 2, 0, 2, 3, 0, 3, 4 gives the polygon 0, 1, 2, 3, 4 and returns 3. A run of one
// triangle is left undrawn and returns 0. Texture coordinates play no part, so the caller uses it
// only without a texture.
size_t SdlPainter::DrawFlatFan(std::span<const PaintVertex> vertices, std::span<const int> indices,
                               const uint8_t* outline) {
    // Triangles (c, k, k+1), (c, k+1, k+2), ... all of the first one's colour.
    const int centre = indices[0];
    const Color color = vertices[static_cast<size_t>(centre)].color;
    size_t triangles = 0;
    m_FanCorners.clear();
    m_FanOutline.clear();
    m_FanCorners.push_back(ToRaster(vertices[static_cast<size_t>(centre)]));
    for (size_t i = 0; i + 2 < indices.size(); i += 3, ++triangles) {
        const int b = indices[i + 1], c = indices[i + 2];
        // indices[i - 1] is the last corner of the triangle before; the fan goes on only if this
        // one starts there.
        if (indices[i] != centre || (triangles > 0 && b != indices[i - 1])) break;
        if (!(vertices[static_cast<size_t>(b)].color == color) ||
            !(vertices[static_cast<size_t>(c)].color == color))
            break;
        if (triangles == 0) {
            m_FanCorners.push_back(ToRaster(vertices[static_cast<size_t>(b)]));
            m_FanOutline.push_back(outline[i]);  // centre to the first corner
        }
        m_FanCorners.push_back(ToRaster(vertices[static_cast<size_t>(c)]));
        // Slot i + 1 is the edge from b to c. Edges between neighbouring triangles run inside the
        // polygon, so their flags are not collected.
        m_FanOutline.push_back(outline[i + 1]);  // round the rim
    }
    if (triangles < 2) return 0;
    // Closes the ring with one flag per side: for three triangles this is slot 8, the edge from
    // the last corner to the centre, and the fifth flag for five corners.
    m_FanOutline.push_back(outline[triangles * 3 - 1]);  // the last corner back to the centre
    m_FanPointers.clear();
    // Pointers are taken once the corner list is complete, as a push_back could still move the
    // corners.
    for (const RasterVertex& corner : m_FanCorners) m_FanPointers.push_back(&corner);
    const uint32_t argb = SoftwareRaster::Pack(color.r, color.g, color.b, color.a);
    if (!m_Raster.DrawConvexPolygon(m_FanPointers.data(), static_cast<int>(m_FanPointers.size()), argb,
                                    m_FanOutline.data())) {
        // Not convex (a star): its triangles one by one, without trying the rest as fans again.
        for (size_t corner = 1; corner + 1 < m_FanCorners.size(); ++corner)
            m_Raster.DrawTriangle(m_FanCorners[0], m_FanCorners[corner], m_FanCorners[corner + 1], nullptr,
                                  &outline[(corner - 1) * 3]);
    }
    return triangles;
}

// Gives each index slot a flag for the edge from its vertex to the next one of the same triangle:
// 1 on the outline, 0 where another edge has the same ends. Positions are compared, not indices,
// so triangles with separate vertices can still share an edge.
void SdlPainter::MarkOutlineEdges(std::span<const PaintVertex> vertices, std::span<const int> indices) {
    // Ends are compared on a grid of 1/64 pixel: the faces of a mesh meet exactly, and the
    // pieces a tiled texture cuts a face into meet within rounding.
    constexpr float GRID = 64.0f, LIMIT = 1e7f;
    // On this grid 10 and 10.001 both become 640. The limit keeps the product within 6.4e8, which
    // fits the 32-bit long that lround returns on some platforms.
    auto onGrid = [](float value) {
        return static_cast<int64_t>(std::lround(Clamp(value, -LIMIT, LIMIT) * GRID));
    };
    m_EdgeKeys.clear();
    for (size_t slot = 0; slot < indices.size(); ++slot) {
        // The third slot of a triangle wraps to its first: slot 5 leads back to 3.
        const size_t next = slot % 3 == 2 ? slot - 2 : slot + 1;
        const Vec2 p = vertices[static_cast<size_t>(indices[slot])].position;
        const Vec2 q = vertices[static_cast<size_t>(indices[next])].position;
        EdgeKey key{{onGrid(p.x), onGrid(p.y), onGrid(q.x), onGrid(q.y)}, slot};
        // Puts the smaller end first, so an edge that its two triangles walk in opposite
        // directions gets the same key from both.
        if (std::lexicographical_compare(key.ends + 2, key.ends + 4, key.ends, key.ends + 2)) {
            std::swap(key.ends[0], key.ends[2]);
            std::swap(key.ends[1], key.ends[3]);
        }
        m_EdgeKeys.push_back(key);
    }
    auto sameEnds = [](const EdgeKey& a, const EdgeKey& b) { return std::equal(a.ends, a.ends + 4, b.ends); };
    std::sort(m_EdgeKeys.begin(), m_EdgeKeys.end(), [](const EdgeKey& a, const EdgeKey& b) {
        return std::lexicographical_compare(a.ends, a.ends + 4, b.ends, b.ends + 4);
    });
    m_OutlineEdges.assign(indices.size(), 1);
    for (size_t i = 0; i < m_EdgeKeys.size(); ++i) {
        // After the sort equal edges lie side by side, so looking at both neighbours is enough,
        // even when three or more coincide.
        const bool shared = (i > 0 && sameEnds(m_EdgeKeys[i], m_EdgeKeys[i - 1])) ||
                            (i + 1 < m_EdgeKeys.size() && sameEnds(m_EdgeKeys[i], m_EdgeKeys[i + 1]));
        if (shared) m_OutlineEdges[m_EdgeKeys[i].slot] = 0;
    }
}

// Flips y to count from the top, so 100 in a target 960 high becomes 860. Colour channels are
// passed on unclamped.
RasterVertex SdlPainter::ToRaster(const PaintVertex& vertex) const {
    return RasterVertex{vertex.position.x,
                        static_cast<float>(m_TargetHeight) - vertex.position.y,
                        vertex.color.r,
                        vertex.color.g,
                        vertex.color.b,
                        vertex.color.a,
                        Clamp(vertex.uv.x, -UV_LIMIT, UV_LIMIT),
                        Clamp(vertex.uv.y, -UV_LIMIT, UV_LIMIT)};
}

// Returns false with nothing drawn when the six indices do not form an upright rectangle, so the
// caller can go on with triangles.
bool SdlPainter::DrawRectQuad(std::span<const PaintVertex> vertices, const int* six,
                              const SdlTexture* texture) {
    const std::optional<UprightQuad> quad = FindUprightQuad(vertices, six);
    if (!quad) return false;
    const float height = static_cast<float>(m_TargetHeight);
    TexelView texels;
    if (texture != nullptr) texels = texture->Texels();
    // The upper edge has the larger y before the flip and the smaller one after it: in a target
    // 960 high, 900 becomes 60. That is why vTop is passed with the first corner and vBottom with
    // the second.
    m_Raster.DrawRect(quad->left, height - quad->top, quad->right, height - quad->bottom,
                      ToRaster(quad->corner), texture != nullptr ? &texels : nullptr,
                      Clamp(quad->uLeft, -UV_LIMIT, UV_LIMIT), Clamp(quad->vTop, -UV_LIMIT, UV_LIMIT),
                      Clamp(quad->uRight, -UV_LIMIT, UV_LIMIT), Clamp(quad->vBottom, -UV_LIMIT, UV_LIMIT));
    return true;
}

Result<TexturePtr> SdlPainter::LoadTexture(const std::string& path) {
    // Only successes are cached; a path that failed is read again on the next call.
    if (auto found = m_Textures.find(path); found != m_Textures.end()) return found->second;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return Error{path + ": cannot load image: " + IMG_GetError()};
    if (loaded->w > MAX_TEXTURE_SIZE || loaded->h > MAX_TEXTURE_SIZE) {
        SDL_FreeSurface(loaded);
        return Error{path + ": image larger than " + std::to_string(MAX_TEXTURE_SIZE) + " pixels a side"};
    }
    // One pixel layout for every texture keeps drawing on the fast paths.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return Error{path + ": cannot convert image: " + SDL_GetError()};
    // Ownership of the converted surface passes on here, whatever the outcome.
    TexturePtr result = TextureFromSurface(converted);
    if (result == nullptr) return Error{path + ": cannot make a texture: " + SDL_GetError()};
    m_Textures.emplace(path, result);
    return result;
}

// Consumes the surface on every path: it is either kept inside the texture or freed once SDL has
// copied it. Surface painters need 32-bit ARGB pixels here, as these are premultiplied in place.
TexturePtr SdlPainter::TextureFromSurface(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    // Read now because the renderer path frees the surface before these are used.
    const int width = surface->w, height = surface->h;
    if (DrawsIntoSurface()) {
        SoftwareRaster::Premultiply(static_cast<uint32_t*>(surface->pixels), width, height,
                                    surface->pitch / 4);
        return std::make_shared<SdlTexture>(nullptr, surface, width, height, m_Life);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(texture, nullptr, width, height, m_Life);
}

void SdlPainter::ReleaseUnusedTextures() {
    // A use count of 1 means that only the cache still holds the texture. A released path is
    // loaded from its file again when next asked for.
    std::erase_if(m_Textures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

TexturePtr SdlPainter::CreateTexture(int width, int height, std::span<const uint8_t> rgba) {
    // Longer data than needed is accepted and its tail ignored; a 64 x 64 image needs 16384 bytes.
    if (width <= 0 || height <= 0 || width > MAX_TEXTURE_SIZE || height > MAX_TEXTURE_SIZE ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        LogError("painter: CreateTexture(", width, "x", height, ") with ", rgba.size(),
                 " bytes of pixels: wrong size, no texture made");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        LogError("painter: cannot make a ", width, "x", height, " image: ", SDL_GetError());
        return nullptr;
    }
    // RGBA32 stands for the byte order r, g, b, a on any endianness, which is how the input is
    // laid out. Source rows are packed, while the surface's own pitch may be wider.
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4, SDL_PIXELFORMAT_ARGB8888,
                      surface->pixels, surface->pitch);
    TexturePtr texture = TextureFromSurface(surface);
    if (texture == nullptr)
        LogError("painter: cannot make a ", width, "x", height, " texture: ", SDL_GetError());
    return texture;
}

// --- text ---

SdlPainter::FontRequest SdlPainter::RequestFor(const TextStyle& style) {
    FontRequest request;
    // Rounding to whole pixels lets sizes 35.6 and 36.2 share one font and one cached line. A size
    // of 0 still gives 1 pixel.
    request.pixels = std::clamp(static_cast<int>(std::lround(style.size)), 1, MAX_FONT_PIXELS);
    request.bold = style.bold;
    request.font = style.font;
    request.outline = std::clamp(static_cast<int>(std::lround(style.outlineWidth)), 0, MAX_OUTLINE_PIXELS);
    return request;
}

// The font belongs to the cache and may be closed by a later request, so use it before calling
// Font again. The outline width is part of the match because SDL_ttf keeps it as a setting of the
// open font.
TTF_Font* SdlPainter::Font(FontRequest request) {
    ++m_FontClock;
    for (FontEntry& entry : m_Fonts) {
        if (entry.pixels == request.pixels && entry.bold == request.bold &&
            entry.outline == request.outline && entry.file == request.font) {
            entry.lastUse = m_FontClock;
            return entry.font;
        }
    }
    return OpenFont(request);
}

TTF_Font* SdlPainter::OpenFont(FontRequest request) {
    // A named font file is the whole style (its own weight); the default pair follows `bold`.
    const std::string fileName = !request.font.empty() ? std::string(request.font)
                                                       : (request.bold ? BOLD_FONT_FILE : REGULAR_FONT_FILE);
    // Failure is remembered by file name alone, so one error rules that file out at every size and
    // spares a new attempt, and a log line, for each text drawn.
    if (m_FailedFontFiles.contains(fileName)) return nullptr;
    const std::filesystem::path file = m_Options.fontFolder / fileName;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), request.pixels);
    if (font == nullptr) {
        LogError(file.string(), ": cannot open font: ", TTF_GetError(), "; text in this style is not drawn");
        m_FailedFontFiles.insert(fileName);
        return nullptr;
    }
    if (request.outline > 0) TTF_SetFontOutline(font, request.outline);
    // The minimum of 1 makes sure the list is not empty when the least recently used font is
    // looked up, even with a limit of 0.
    if (m_Fonts.size() >= std::max<size_t>(1, m_Options.fontCacheEntries)) {
        auto oldest =
            std::min_element(m_Fonts.begin(), m_Fonts.end(),
                             [](const FontEntry& a, const FontEntry& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        m_Fonts.erase(oldest);
    }
    // The style's font name is only borrowed for the call, so the entry keeps its own copy.
    m_Fonts.push_back(
        {request.pixels, request.bold, request.outline, std::string(request.font), font, m_FontClock});
    return font;
}

std::string_view SdlPainter::Truncated(std::string_view utf8) const {
    return utf8.substr(0, Utf8Prefix(utf8, MAX_TEXT_BYTES));
}

// Hi at 36 pixels, bold, with outline 2 and the default face becomes Hi, a NUL, 36b2 and a NUL.
// Colour is left out because lines are rendered white, so one cached line serves every tint.
void SdlPainter::BuildTextKey(std::string_view utf8, FontRequest request) {
    m_KeyScratch.assign(utf8);
    m_KeyScratch.push_back('\0');
    AppendNumber(m_KeyScratch, request.pixels);
    m_KeyScratch.push_back(request.bold ? 'b' : 'r');
    AppendNumber(m_KeyScratch, request.outline);
    m_KeyScratch.push_back('\0');
    m_KeyScratch.append(request.font);
}

const SdlPainter::TextEntry* SdlPainter::CachedLine(std::string_view utf8, FontRequest request) {
    // The key stays in m_KeyScratch after a miss, and RenderLine stores it with the new entry.
    BuildTextKey(utf8, request);
    auto found = m_TextIndex.find(std::string_view(m_KeyScratch));
    if (found == m_TextIndex.end()) return nullptr;
    // Moving the hit to the front keeps the list in order of use. Splice leaves iterators valid,
    // so the index needs no change.
    m_TextEntries.splice(m_TextEntries.begin(), m_TextEntries, found->second);
    return &*found->second;
}

// Consumes the surface, as TextureFromSurface does. Null from a failed render comes back as null.
TexturePtr SdlPainter::TextureFromTextSurface(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    if (surface->w > MAX_TEXTURE_SIZE || surface->h > MAX_TEXTURE_SIZE) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
    }
    return TextureFromSurface(converted);
}

// The returned entry belongs to the cache and may be trimmed by a later render, so it has to be
// used at once.
const SdlPainter::TextEntry* SdlPainter::RenderLine(std::string_view utf8, FontRequest request) {
    if (const TextEntry* cached = CachedLine(utf8, request)) return cached;
    FontRequest fillRequest = request;
    fillRequest.outline = 0;
    TTF_Font* fillFont = Font(fillRequest);
    if (fillFont == nullptr) return nullptr;
    // SDL_ttf wants a terminated string, which a view does not promise.
    m_TextScratch.assign(utf8);
    const SDL_Color white{255, 255, 255, 255};
    TextEntry entry;
    entry.fill = TextureFromTextSurface(TTF_RenderUTF8_Blended(fillFont, m_TextScratch.c_str(), white));
    if (entry.fill == nullptr) return nullptr;
    entry.width = entry.fill->Width();
    entry.height = entry.fill->Height();
    // Counted as four bytes a pixel: a line of 200 x 40 takes 32000.
    entry.bytes = static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height) * 4;
    if (request.outline > 0) {
        // Asked for only after the fill is rendered, as opening a second font may close the first.
        // If it fails, the line is cached and drawn without an outline.
        if (TTF_Font* outlineFont = Font(request)) {
            entry.outline =
                TextureFromTextSurface(TTF_RenderUTF8_Blended(outlineFont, m_TextScratch.c_str(), white));
            if (entry.outline != nullptr)
                entry.bytes += static_cast<size_t>(entry.outline->Width()) * entry.outline->Height() * 4;
        }
    }
    entry.key = m_KeyScratch;
    m_TextBytes += entry.bytes;
    m_TextEntries.push_front(std::move(entry));
    // The key is a view of the string inside the list node, so the entry has to be in its final
    // place first; list nodes do not move afterwards.
    m_TextIndex.emplace(std::string_view(m_TextEntries.front().key), m_TextEntries.begin());
    TrimTextCache();
    return &m_TextEntries.front();
}

void SdlPainter::TrimTextCache() {
    // The newest entry always stays, however large, so the line being drawn exists.
    while (m_TextEntries.size() > 1 &&
           (m_TextEntries.size() > m_Options.textCacheEntries || m_TextBytes > m_Options.textCacheBytes)) {
        TextEntry& oldest = m_TextEntries.back();
        m_TextBytes -= oldest.bytes;
        // Erased from the index before the node goes, since the key stored there views the node's
        // string.
        m_TextIndex.erase(std::string_view(oldest.key));
        m_TextEntries.pop_back();
    }
}

Vec2 SdlPainter::MeasureText(std::string_view utf8, const TextStyle& style) {
    utf8 = Truncated(utf8);
    FontRequest request = RequestFor(style);
    // Looked up with the outline included, because DrawText stores the line that way. The answer
    // is the fill's size on both paths, so an outline does not widen the measure.
    if (const TextEntry* cached = CachedLine(utf8, request)) {
        return {static_cast<float>(cached->width), static_cast<float>(cached->height)};
    }
    request.outline = 0;
    TTF_Font* font = Font(request);
    if (font == nullptr) return {};
    // An empty line has no width but still reports the font's height.
    if (utf8.empty()) return {0, static_cast<float>(TTF_FontHeight(font))};
    m_TextScratch.assign(utf8);
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, m_TextScratch.c_str(), &width, &height) != 0) return {};
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlPainter::DrawText(std::string_view utf8, Vec2 origin, const TextStyle& style) {
    // The same cut as in MeasureText, so both calls find the same cached line.
    utf8 = Truncated(utf8);
    // Written as a negated comparison so that a NaN alpha is turned away as well.
    if (utf8.empty() || m_ClipEmpty || !(style.color.a > 0) || !std::isfinite(origin.x + origin.y)) return;
    const TextEntry* entry = RenderLine(utf8, RequestFor(style));
    if (entry == nullptr) return;
    const float top = static_cast<float>(m_TargetHeight) - origin.y - static_cast<float>(entry->height);
    const float width = static_cast<float>(entry->width), height = static_cast<float>(entry->height);
    // Drawn before the fill, which then covers its middle. An outline texture 204 wide around a
    // fill of 200 starts 2 pixels further left.
    if (entry->outline != nullptr && style.outlineColor.a > 0) {
        // The outlined glyphs are the same line grown on every side; centre them on the fill.
        const float outlineWidth = static_cast<float>(entry->outline->Width());
        const float outlineHeight = static_cast<float>(entry->outline->Height());
        Color outline = style.outlineColor;
        outline.a *= style.color.a;  // a fading line fades its outline with it
        DrawTextureRect(static_cast<const SdlTexture&>(*entry->outline),
                        origin.x - (outlineWidth - width) * 0.5f, top - (outlineHeight - height) * 0.5f,
                        outlineWidth, outlineHeight, outline);
    }
    DrawTextureRect(static_cast<const SdlTexture&>(*entry->fill), origin.x, top, width, height, style.color);
}

// Takes coordinates already counted from the target's top-left, so nothing is flipped here.
void SdlPainter::DrawTextureRect(const SdlTexture& texture, float left, float top, float width, float height,
                                 Color color) {
    if (DrawsIntoSurface()) {
        const TexelView texels = texture.Texels();
        m_Raster.DrawRect(left, top, left + width, top + height,
                          RasterVertex{0, 0, color.r, color.g, color.b, color.a}, &texels);
        return;
    }
    SDL_Texture* native = texture.Native();
    // The modulation stays on the texture, and one cached line may be drawn in several colours, so
    // colour and alpha are set before every copy.
    SDL_SetTextureColorMod(native, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(native, ToByte(color.a));
    const SDL_FRect target{left, top, width, height};
    SDL_RenderCopyF(m_Renderer, native, nullptr, &target);
}

}  // namespace keldra::engine
