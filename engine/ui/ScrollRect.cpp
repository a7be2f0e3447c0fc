/*
 * Moves a content rect inside a view by writing its anchored position, during a drag and
 * afterwards until it comes to rest. OnBeginDrag records where pointer and content stood, OnDrag
 * places the content relative to that, and OnEndDrag hands over to LateUpdate, which glides or
 * springs it through Settle. During the drag LateUpdate measures the speed that the glide starts
 * from. Edge handling rests on ComputeBounds, which puts view and content in one space, and on
 * OffsetToStayInside, which turns the two boxes into a correction. These moves pass through
 * SetContentPosition, which raises the event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace keldra::engine {

namespace {
// Below this many canvas units per second a glide stops.
constexpr float MIN_GLIDE_SPEED = 1;
// Closer than this to its resting place a spring-back snaps there.
constexpr float SETTLE_DISTANCE = 0.01f;
// How hard stretching past an edge gets: at one view length of pull the content has moved
// about a third of the view.
constexpr float RUBBER_STIFFNESS = 0.55f;
// How fast the measured drag speed follows the finger (per second).
constexpr float VELOCITY_FOLLOW_RATE = 10;
// Gaps at the edges smaller than this are float rounding, not a place to spring back from:
// chasing them could leave a resting view stepping back and forth by a rounding step.
constexpr float EDGE_TOLERANCE = 1e-3f;

// A critically damped spring from `current` towards `target` over about `smoothTime` seconds;
// never passes the target.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float deltaSeconds) {
    smoothTime = std::max(smoothTime, 1e-4f);
    float omega = 2 / smoothTime;
    float x = omega * deltaSeconds;
    // An approximation of exp(-x) that stays within 0..1 however long the frame is. From 0 towards
    // 10 at rest, with smooth time 0.1 and a 0.016 s step, x is 0.32, decay about 0.726 and the
    // result about 0.41.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float pull = (velocity + omega * change) * deltaSeconds;
    velocity = (velocity - omega * pull) * decay;
    float result = target + (change + pull) * decay;
    // True when the step landed beyond the target as seen from `current`; the speed is dropped so
    // that it doesn't carry on past it.
    if ((target > current) == (result > target)) {
        velocity = 0;
        return target;
    }
    return result;
}

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

UiRect RectAround(const std::array<Vec2, 4>& points) {
    PixelRect box = ui::BoundsOf(points);
    return {{box.x, box.y}, {box.width, box.height}};
}
}  // namespace

void ScrollRect::Awake() {
    // Run again on the stored viewport so that one assigned straight to the field also gets its
    // clipping turned on.
    SetViewport(m_Viewport.Get());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    m_Viewport = viewport;
    ViewRect().m_ClipsChildren = true;
}

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* viewport = m_Viewport.Get()) return *viewport;
    return RectTransform::Require(GetGameObject());
}

bool ScrollRect::PointerInContentSpace(Vec2 screenPixels, Vec2& point) const {
    RectTransform* content = m_Content.Get();
    if (content == nullptr) return false;
    // The parent's space stays still while the content moves. In the content's own space the point
    // would shift with each move and the drag would chase itself.
    if (RectTransform* space = content->ParentRect()) return space->LocalPointFromScreen(screenPixels, point);
    return content->LocalPointFromScreen(screenPixels, point);
}

bool ScrollRect::ComputeBounds(Vec2 contentPosition, Bounds& bounds) {
    RectTransform* content = m_Content.Get();
    if (content == nullptr) return false;
    // Everything in the space of the content's parent, where its anchored position moves it.
    RectTransform& view = ViewRect();
    RectTransform* space = content->ParentRect();
    if (space == &view) {
        bounds.view = view.Rect();  // the usual case, exact without a round trip through the canvas
    } else {
        UiAffine toSpace;
        if (space != nullptr && !space->CanvasMatrix().Inverse(toSpace)) return false;
        std::array<Vec2, 4> corners = view.CanvasCorners();
        for (Vec2& corner : corners) corner = toSpace.Apply(corner);
        bounds.view = RectAround(corners);
    }

    UiAffine placed = content->LocalMatrix();
    // Shifts the current placement to the asked-for position, so a position can be tried without
    // changing the content or laying it out again.
    placed.origin += contentPosition - content->m_AnchoredPosition;
    std::array<Vec2, 4> corners = content->Rect().Corners();
    for (Vec2& corner : corners) corner = placed.Apply(corner);
    bounds.content = RectAround(corners);
    return true;
}

Vec2 ScrollRect::OffsetToStayInside(Vec2 contentPosition) {
    Bounds bounds;
    if (!ComputeBounds(contentPosition, bounds)) return {};
    RectTransform& content = *m_Content;
    Vec2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? m_Horizontal : m_Vertical)) continue;
        float viewLow = AxisOf(bounds.view.min, axis), viewSize = AxisOf(bounds.view.size, axis);
        float low = AxisOf(bounds.content.min, axis), size = AxisOf(bounds.content.size, axis);
        if (size < viewSize) {
            // Content smaller than the view rests where its pivot puts it, as if it were view-sized.
            low -= (viewSize - size) * AxisOf(content.m_Pivot, axis);
            // For example, take a view of 0..100 and content of 0..40 with pivot 1: low becomes
            // -60 and size 100, the upper gap is 60, and the content is sent to 60..100.
            size = viewSize;
        }
        if (low > viewLow + EDGE_TOLERANCE) {
            Axis(offset, axis) = viewLow - low;
        } else if (low + size < viewLow + viewSize - EDGE_TOLERANCE) {
            Axis(offset, axis) = viewLow + viewSize - (low + size);
        }
    }
    return offset;
}

Vec2 ScrollRect::RubberBand(Vec2 position, Vec2 offset, Vec2 viewSize) const {
    for (int axis = 0; axis < 2; ++axis) {
        float over = -AxisOf(offset, axis);
        float size = AxisOf(viewSize, axis);
        if (over == 0 || size <= 0) continue;
        // `shown` grows with the pull but stays below the view size: in a view of 100, a pull of
        // 20 shows about 9.9 and one of 100 about 35.5. Adding the offset first puts the content
        // at its edge, from where this is measured.
        float shown = (1 - 1 / (std::fabs(over) * RUBBER_STIFFNESS / size + 1)) * size;
        Axis(position, axis) += AxisOf(offset, axis) + std::copysign(shown, over);
    }
    return position;
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    RectTransform* content = m_Content.Get();
    if (content == nullptr || !PointerInContentSpace(event.position, m_PointerStart)) return;
    m_ContentStart = content->m_AnchoredPosition;
    m_Velocity = {};
    m_Dragging = true;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    RectTransform* content = m_Content.Get();
    Vec2 pointer;
    if (!m_Dragging || content == nullptr || !PointerInContentSpace(event.position, pointer)) return;
    Vec2 current = content->m_AnchoredPosition;
    // Worked out from the start of the drag, not from the last event, so the resistance isn't
    // applied again to an already stretched position and pulling back retraces the same path.
    Vec2 position = m_ContentStart + (pointer - m_PointerStart);
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    if (m_MovementType != ScrollMovement::UNRESTRICTED) {
        Vec2 offset = OffsetToStayInside(position);
        Bounds bounds;
        if (m_MovementType == ScrollMovement::ELASTIC && ComputeBounds(position, bounds)) {
            position = RubberBand(position, offset, bounds.view.size);
        } else {
            position += offset;
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    m_Dragging = false;
}

void ScrollRect::Settle(float deltaSeconds) {
    RectTransform& content = *m_Content;
    Vec2 position = content.m_AnchoredPosition;
    Vec2 offset = m_MovementType == ScrollMovement::UNRESTRICTED ? Vec2{} : OffsetToStayInside(position);
    if (offset == Vec2{} && m_Velocity == Vec2{}) return;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = Axis(m_Velocity, axis);
        if (!(axis == 0 ? m_Horizontal : m_Vertical)) {
            speed = 0;
            continue;
        }
        float& place = Axis(position, axis);
        float gap = AxisOf(offset, axis);
        // A glide that crosses an edge gets here on a later frame with its speed intact, and the
        // spring starts from that speed.
        if (m_MovementType == ScrollMovement::ELASTIC && gap != 0) {
            float target = place + gap;
            place = SpringTowards(place, target, speed, m_Elasticity, deltaSeconds);
            if (std::fabs(target - place) < SETTLE_DISTANCE) {
                place = target;
                speed = 0;
            }
        } else if (m_Inertia) {
            // The power makes the slowing independent of frame rate: at a rate of 0.25 a speed of
            // 1000 falls to 500 in half a second, whether in one step or several.
            speed *= std::pow(std::clamp(m_DecelerationRate, 0.0f, 1.0f), deltaSeconds);
            if (std::fabs(speed) < MIN_GLIDE_SPEED) speed = 0;
            place += speed * deltaSeconds;
        } else {
            speed = 0;
        }
    }
    if (m_MovementType == ScrollMovement::CLAMPED) {
        Vec2 clamp = OffsetToStayInside(position);
        if (clamp.x != 0) m_Velocity.x = 0;
        if (clamp.y != 0) m_Velocity.y = 0;
        position += clamp;
    }
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = m_Content.Get();
    if (content == nullptr) return;
    // Real time: a slowed game keeps a responsive UI.
    float deltaSeconds = GetTime().UnscaledDeltaTime();
    if (deltaSeconds <= 0) return;
    if (!m_Dragging) {
        Settle(deltaSeconds);
    } else if (m_Inertia && m_HasPreviousPosition) {
        Vec2 measured = (content->m_AnchoredPosition - m_PreviousPosition) / deltaSeconds;
        // Blending evens out jerky pointer input. A 0.016 s frame takes 16% of the new
        // measurement, and one of 0.1 s or more takes all of it.
        m_Velocity = Vec2::Lerp(m_Velocity, measured, std::min(1.0f, deltaSeconds * VELOCITY_FOLLOW_RATE));
    }
    // Kept up to date while idle as well, so a new drag measures just the first frame's movement.
    m_PreviousPosition = content->m_AnchoredPosition;
    m_HasPreviousPosition = true;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* content = m_Content.Get();
    // An unchanged position raises nothing; otherwise the position is stored first, so listeners
    // read the new one.
    if (content == nullptr || content->m_AnchoredPosition == position) return;
    content->SetAnchoredPosition(position);
    m_OnValueChanged.Raise(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() {
    Bounds bounds;
    RectTransform* content = m_Content.Get();
    if (content == nullptr || !ComputeBounds(content->m_AnchoredPosition, bounds)) return {};
    Vec2 normalized;
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 0..100 and content of -50..250 the range is 200 and the result 0.25.
        // Content stretched past an edge gives values outside 0..1.
        float range = AxisOf(bounds.content.size, axis) - AxisOf(bounds.view.size, axis);
        if (range > 0)
            Axis(normalized, axis) =
                (AxisOf(bounds.view.min, axis) - AxisOf(bounds.content.min, axis)) / range;
    }
    return normalized;
}

void ScrollRect::SetNormalizedPosition(Vec2 normalized) {
    Bounds bounds;
    RectTransform* content = m_Content.Get();
    if (content == nullptr || !ComputeBounds(content->m_AnchoredPosition, bounds)) return;
    Vec2 position = content->m_AnchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float range = AxisOf(bounds.content.size, axis) - AxisOf(bounds.view.size, axis);
        if (range <= 0) continue;
        // The reverse of NormalizedPosition: 0.25 over a range of 200 puts the low edge at -50
        // when the view starts at 0. The input isn't clamped, and a glide in progress keeps its
        // speed.
        float wantedLow = AxisOf(bounds.view.min, axis) - AxisOf(normalized, axis) * range;
        Axis(position, axis) += wantedLow - AxisOf(bounds.content.min, axis);
    }
    SetContentPosition(position);
}

}  // namespace keldra::engine
