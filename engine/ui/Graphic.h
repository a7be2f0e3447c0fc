#pragma once
// Base of the UI components that draw something in their object's rect (Image, Text). One
// graphic per object: it is what the canvas draws for that object and what a pointer hits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Painter.h"
#include "engine/ui/UiGeometry.h"

namespace keldra::engine {

class RectTransform;

// What a graphic is told when it draws.
struct UiDrawContext {
    Painter* painter = nullptr;
    UiAffine localToPixels;   // the object's own space (canvas units) to target pixels
    float pixelsPerUnit = 1;  // for sizes that do not turn with the object (text)
    float alpha = 1;          // product of the CanvasGroup alphas above
};

class Graphic : public Component {
public:
    Color m_Color = Color::White();
    // Whether pointers hit this graphic (and stop there); decoration can let them through.
    bool m_RaycastTarget = true;

    void Awake() override;

    RectTransform& GetRectTransform();
    // A multiplier on m_Color for a state look (a button pressed or not interactable).
    void SetStateTint(Color tint) { m_StateTint = tint; }
    Color StateTint() const { return m_StateTint; }

    // Draws into `rect`, the object's rect in its own space.
    virtual void Draw(const UiDrawContext& context, const UiRect& rect) = 0;

protected:
    // m_Color with the state tint and the group alpha applied.
    Color DrawColor(const UiDrawContext& context) const;

private:
    Ref<RectTransform> m_Rect;
    Color m_StateTint = Color::White();
};

}  // namespace keldra::engine
