#pragma once
// What a finger or the mouse does to the UI (and to scene objects picked under it), and the
// interfaces a component implements to hear it. A component may implement any mix; the
// canvas system hands each event to the first object up the parent chain from the one under
// the pointer that has a live, enabled component implementing that interface.
#include "engine/core/Math.h"

namespace keldra::engine {

class GameObject;

// The left mouse button takes part as one more pointer with this id.
constexpr int MOUSE_POINTER_ID = -1;

struct PointerEvent {
    int fingerId = 0;    // the touch's finger id, or MOUSE_POINTER_ID
    Vec2 position;       // screen pixels, bottom-left origin
    Vec2 pressPosition;  // where this pointer went down
    Vec2 delta;          // movement since this pointer's previous event
    // The objects are valid for the duration of the call only; keep a Ref to hold on to one.
    GameObject* pressTarget = nullptr;  // took the press: received OnPointerDown (or the click)
    GameObject* pressHit = nullptr;     // what was under the pointer when it went down
    GameObject* hit = nullptr;          // what is under the pointer now (UI first, else the scene)
    bool dragging = false;              // past the drag threshold with a drag handler found
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Sent to the object that received the press, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// Released over the object it went down on, without a drag starting in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace keldra::engine
