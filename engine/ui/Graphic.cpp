/*
 * Ties a graphic to its object's RectTransform, through which the canvas walk finds it, and works
 * out the colour it draws with.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace keldra::engine {

void Graphic::Awake() {
    RectTransform& rect = RectTransform::Require(GetGameObject());
    // Awake can run again when an object is adopted into a canvas, so finding itself here is no
    // conflict.
    if (Graphic* other = rect.m_Graphic.Get(); other != nullptr && other != this) {
        LogWarning("UI object '", GetGameObject().Name(),
                   "': a second graphic replaces the first (one per object)");
    }
    rect.m_Graphic = this;
    m_Rect = &rect;
}

RectTransform& Graphic::GetRectTransform() {
    // Looked up again if the stored ref is empty.
    if (RectTransform* rect = m_Rect.Get()) return *rect;
    RectTransform& rect = RectTransform::Require(GetGameObject());
    m_Rect = &rect;
    return rect;
}

Color Graphic::DrawColor(const UiDrawContext& context) const {
    Color color = ui::Multiply(m_Color, m_StateTint);
    color.a *= context.alpha;
    return color;
}

}  // namespace keldra::engine
