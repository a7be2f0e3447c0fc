/*
 * Draw turns the rect into coloured, textured triangles in the object's own space, then maps them
 * to pixels and hands them to the painter. It picks the texture first, because both the aspect fit
 * and the slicing depend on its size. One of three shapes is built: a nine-part grid, a quad
 * (whole or cut to a bar), or a pie. The builders append to the shared m_Vertices and m_Indices,
 * which Draw clears beforehand.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace keldra::engine {

namespace {
constexpr float CORNER_DEGREES = 45;

// Where a radial fill starts, as a counter-clockwise angle from the right.
float OriginAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::RIGHT:
            return 0;
        case FillOrigin::TOP:
            return 90;
        case FillOrigin::LEFT:
            return 180;
        case FillOrigin::BOTTOM:
            return -90;
    }
    return -90;
}

// The point of the square [-1, 1]^2's edge in the direction `degrees`. Radial fills measure
// angles in that square, so an eighth of a fill reaches exactly a corner of any rect.
Vec2 SquareEdgePoint(float degrees) {
    Vec2 direction{std::cos(degrees * DEG_TO_RAD), std::sin(degrees * DEG_TO_RAD)};
    // Dividing by the longer component puts the point on the edge: 45 degrees gives (0.707, 0.707)
    // / 0.707 = (1, 1). Sine and cosine are never both zero, so the divisor is not either.
    float longest = std::fmax(std::fabs(direction.x), std::fabs(direction.y));
    return direction / longest;
}

// The first corner angle met when turning from `degrees` in `turn` (+1 counter-clockwise).
float NextCornerAngle(float degrees, float turn) {
    float steps = (degrees - CORNER_DEGREES) / 90;
    // The result is strictly past `degrees`, even when that is a corner itself, so BuildRadial's
    // loop advances. Clockwise from 135, steps is 1 and the answer is 45; counter-clockwise from
    // 90, steps is 0.5 and the answer is 135.
    return CORNER_DEGREES + 90 * (turn > 0 ? std::floor(steps) + 1 : std::ceil(steps) - 1);
}
}  // namespace

const Texture* Image::CurrentTexture(Painter& painter) {
    if (m_Texture) return m_Texture.get();
    if (m_Sprite.empty()) return nullptr;
    // The cached texture serves only the same path and the same painter; a change of either loads
    // again.
    if (m_LoadedTexture && m_LoadedPath == m_Sprite && m_LoadedPainter == &painter)
        return m_LoadedTexture.get();
    // A failed path is not retried on later draws; it stays marked until another path fails and
    // takes its place.
    if (m_FailedPath == m_Sprite) return nullptr;
    m_LoadedTexture.reset();
    // Content names images by their path in the content folder, like every other asset.
    std::filesystem::path file(m_Sprite);
    if (file.is_relative()) file = GetRuntime().ContentRoot() / file;
    auto loaded = painter.LoadTexture(file.string());
    if (!loaded) {
        // Drawn as a plain colour from here on; one line per path, not one per frame.
        LogError("Image '", GetGameObject().Name(), "': ", loaded.ErrorMessage());
        m_FailedPath = m_Sprite;
        return nullptr;
    }
    m_LoadedTexture = loaded.Value();
    m_LoadedPath = m_Sprite;
    m_LoadedPainter = &painter;
    return m_LoadedTexture.get();
}

UiRect Image::AspectFitted(const UiRect& rect, const Texture* texture) const {
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) return rect;
    float textureAspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    Vec2 size = rect.size;
    // The side that is too long is cut. A square texture in a 200 x 100 rect gives 100 x 100,
    // centred with 50 units free at the left and right.
    if (size.x > size.y * textureAspect) {
        size.x = size.y * textureAspect;
    } else {
        size.y = size.x / textureAspect;
    }
    return {rect.Center() - size * 0.5f, size};
}

// Coordinates are measured over the whole `area`, so a partial bar crops the sprite instead of
// squeezing it. The area's sides must not be zero; Draw returns early for those.
void Image::AddVertex(Vec2 position, const UiRect& area, Color color) {
    // v runs down the image as stored, while y runs up.
    Vec2 uv{(position.x - area.min.x) / area.size.x, 1 - (position.y - area.min.y) / area.size.y};
    m_Vertices.push_back({position, color, uv});
}

void Image::AddQuad(const UiRect& part, const UiRect& area, Color color) {
    int first = static_cast<int>(m_Vertices.size());
    for (Vec2 corner : part.Corners()) AddVertex(corner, area, color);
    for (int offset : {0, 1, 2, 0, 2, 3}) m_Indices.push_back(first + offset);
}

// Builds a triangle fan around the centre. Its indices take vertex 0 as the centre, so m_Vertices
// must be empty on entry. A clockwise quarter from TOP runs from 90 to 0 degrees: centre, top
// middle, the corner at 45, right middle, making two triangles.
void Image::BuildRadial(const UiRect& area, Color color, float amount) {
    Vec2 center = area.Center();
    Vec2 half = area.size * 0.5f;
    auto edge = [&](float degrees) { return center + ui::Scale(SquareEdgePoint(degrees), half); };

    float turn = m_FillClockwise ? -1.0f : 1.0f;
    float start = OriginAngle(m_FillOrigin);
    float end = start + turn * amount * 360;
    AddVertex(center, area, color);
    AddVertex(edge(start), area, color);
    // Without the corner points a straight edge would cut the rect's corners off. A corner exactly
    // at `end` is left to the vertex added after the loop.
    for (float corner = NextCornerAngle(start, turn); turn > 0 ? corner < end : corner > end;
         corner = NextCornerAngle(corner, turn)) {
        AddVertex(edge(corner), area, color);
    }
    AddVertex(edge(end), area, color);
    for (int i = 1; i + 1 < static_cast<int>(m_Vertices.size()); ++i) {
        m_Indices.push_back(0);
        m_Indices.push_back(i);
        m_Indices.push_back(i + 1);
    }
}

void Image::BuildSliced(const UiRect& area, Color color, const Texture& texture) {
    const float border = m_SliceBorder;
    // Half the side is the limit, so opposite borders meet but never cross: a border of 20 in an
    // area 30 wide becomes 15, and the middle column has no width. The texture share is limited
    // separately, so the corners then shrink instead of being cropped.
    const float borderX = std::min(border, area.size.x * 0.5f);
    const float borderY = std::min(border, area.size.y * 0.5f);
    const float u = std::min(border / static_cast<float>(std::max(texture.Width(), 1)), 0.5f);
    const float v = std::min(border / static_cast<float>(std::max(texture.Height(), 1)), 0.5f);
    const Vec2 low = area.min, high = area.Max();
    const float xs[4] = {low.x, low.x + borderX, high.x - borderX, high.x};
    const float us[4] = {0, u, 1 - u, 1};
    // v runs down the image as stored, while y runs up.
    const float ys[4] = {low.y, low.y + borderY, high.y - borderY, high.y};
    const float vs[4] = {1, 1 - v, v, 0};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            m_Vertices.push_back({{xs[column], ys[row]}, color, {us[column], vs[row]}});
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Each row holds four points and rows go upwards, so first + 4 is the point directly
            // above `first`.
            const int first = row * 4 + column;
            for (int corner : {first, first + 4, first + 5, first, first + 5, first + 1})
                m_Indices.push_back(corner);
        }
    }
}

void Image::BuildFill(const UiRect& area, Color color) {
    float amount = Clamp01(m_FillAmount);
    UiRect part = area;
    switch (m_FillMethod) {
        case FillMethod::NONE:
            break;
        case FillMethod::HORIZONTAL:
            part.size.x = area.size.x * amount;
            // Moving the start keeps the right edge fixed: a quarter of a 200 wide area is 50 wide
            // and starts 150 in. Any origin other than RIGHT grows from the left.
            if (m_FillOrigin == FillOrigin::RIGHT) part.min.x = area.Max().x - part.size.x;
            break;
        case FillMethod::VERTICAL:
            part.size.y = area.size.y * amount;
            if (m_FillOrigin == FillOrigin::TOP) part.min.y = area.Max().y - part.size.y;
            break;
        case FillMethod::RADIAL_360:
            // A full pie covers the whole area, so it falls through to the plain quad.
            if (amount < 1) {
                BuildRadial(area, color, amount);
                return;
            }
            break;
    }
    AddQuad(part, area, color);
}

void Image::Draw(const UiDrawContext& context, const UiRect& rect) {
    if (m_FillMethod != FillMethod::NONE && m_FillAmount <= 0) return;
    const Texture* texture = CurrentTexture(*context.painter);
    UiRect area = m_PreserveAspect ? AspectFitted(rect, texture) : rect;
    Color color = DrawColor(context);
    // Also keeps zero sizes away from the division in AddVertex.
    if (color.a <= 0 || area.size.x <= 0 || area.size.y <= 0) return;
    m_Vertices.clear();
    m_Indices.clear();
    // Slicing needs the texture's pixel size; a plain colour or a fill ignores the border.
    if (m_SliceBorder > 0 && texture != nullptr && m_FillMethod == FillMethod::NONE) {
        BuildSliced(area, color, *texture);
    } else {
        BuildFill(area, color);
    }
    // Positions are mapped last because the builders derive texture coordinates from the upright,
    // unturned area.
    for (PaintVertex& vertex : m_Vertices) vertex.position = context.localToPixels.Apply(vertex.position);
    context.painter->DrawTriangles(m_Vertices, m_Indices, texture);
}

}  // namespace keldra::engine
