/*
 * Projects the object's position to the screen, scales font size and outline by the pixels per
 * unit at that depth, and queues the text in the draw list unless it is empty, transparent,
 * outside the depth range, too small or off screen.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

namespace keldra::engine {

void TextMesh::Draw(RenderContext& context) {
    if (m_Text.empty() || m_Color.a <= 0) return;
    const Transform& transform = GetTransform();
    const Vec3 screen = context.projection.WorldToScreen(transform.Position());
    if (screen.z < context.projection.nearPlane || screen.z > context.projection.farPlane) return;
    const float pixelsPerUnit =
        context.projection.PixelsPerUnit(screen.z) * std::fabs(transform.LossyScale().y);
    TextStyle style;
    style.size = m_FontSize * pixelsPerUnit;
    if (style.size < 1) return;  // too small to read
    style.color = m_Color;
    style.bold = m_Bold;
    style.outlineWidth = m_OutlineWidth * pixelsPerUnit;
    style.outlineColor = m_OutlineColor;
    const Vec2 extent = context.painter.MeasureText(m_Text, style);
    const float alignment =
        m_Alignment == TextAlign::LEFT ? 0.0f : (m_Alignment == TextAlign::CENTER ? 0.5f : 1.0f);
    const Vec2 origin{screen.x - extent.x * alignment, screen.y - extent.y * 0.5f};
    if (origin.x > context.projection.width || origin.y > context.projection.height ||
        origin.x + extent.x < 0 || origin.y + extent.y < 0) {
        return;
    }
    context.drawList.AddText(m_Text, origin, style, screen.z, m_SortingOrder);
}

}  // namespace keldra::engine
