#pragma once
// A view that lets a pointer drag its content around inside a viewport: the content follows
// the finger, keeps gliding when let go (slowing by m_DecelerationRate per second), and past
// its edges stretches with growing resistance and springs back (elastic) or stops (clamped).
// The viewport clips the content.
//
// The drag hooks are virtual so a specialised view (a paged view that snaps to pages) can
// extend them; an override calls the base first.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiGeometry.h"

namespace keldra::engine {

class RectTransform;

enum class ScrollMovement {
    UNRESTRICTED,  // the content may be left anywhere
    ELASTIC,       // past an edge it stretches and springs back
    CLAMPED,       // it stops at the edges
};

template <>
struct EnumNames<ScrollMovement> {
    static constexpr std::pair<const char*, ScrollMovement> VALUES[] = {
        {"UNRESTRICTED", ScrollMovement::UNRESTRICTED},
        {"ELASTIC", ScrollMovement::ELASTIC},
        {"CLAMPED", ScrollMovement::CLAMPED}};
};

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Ref<RectTransform> m_Content;
    // The visible window; this object's own rect when left empty.
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = false;
    bool m_Vertical = true;
    ScrollMovement m_MovementType = ScrollMovement::ELASTIC;
    // Seconds the content takes (roughly) to spring back inside.
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    // Fraction of the gliding speed left after one second.
    float m_DecelerationRate = 0.135f;
    // Raised with the normalized position whenever the content moves.
    Event<Vec2> m_OnValueChanged;

    void Awake() override;
    void LateUpdate() override;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    void SetContent(RectTransform* content) { m_Content = content; }
    void SetViewport(RectTransform* viewport);
    RectTransform& ViewRect() const;

    // 0..1 per axis: 0 shows the content's left / bottom end, 1 its right / top end. An axis
    // along which the content fits the view reads 0.
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }

    bool IsDragging() const { return m_Dragging; }
    // Canvas units per second of the content.
    Vec2 Velocity() const { return m_Velocity; }
    void SetVelocity(Vec2 velocity) { m_Velocity = velocity; }
    void StopMovement() { m_Velocity = {}; }

    // The move that brings the content, placed at anchored position `contentPosition`, back
    // inside the view's edges; zero when it leaves no gap there.
    Vec2 OffsetToStayInside(Vec2 contentPosition);

protected:
    void SetContentPosition(Vec2 position);
    // The pointer in the space the content's anchored position lives in (its parent's).
    bool PointerInContentSpace(Vec2 screenPixels, Vec2& point) const;

private:
    struct Bounds {
        UiRect view;
        UiRect content;  // grown to the view's size where smaller, around the content pivot
    };
    bool ComputeBounds(Vec2 contentPosition, Bounds& bounds);
    Vec2 RubberBand(Vec2 position, Vec2 offset, Vec2 viewSize) const;
    void Settle(float deltaSeconds);

    bool m_Dragging = false;
    Vec2 m_PointerStart;
    Vec2 m_ContentStart;
    Vec2 m_Velocity;
    Vec2 m_PreviousPosition;
    bool m_HasPreviousPosition = false;
};

}  // namespace keldra::engine
