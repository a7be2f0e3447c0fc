/*
 * Flattens the canvas trees into one draw list, then reads it forwards to draw and backwards to
 * hit test, so the pointer meets first what was drawn last. Drawing and picking both rebuild the
 * list through Collect before using it, because its entries are raw pointers. Once a frame,
 * touches and the left mouse button become press, move and release steps on a state kept per
 * pointer, and those steps pick targets and call their handlers. A handler may destroy objects or
 * unload the scene, so targets are held as refs and the pointer state is looked up again after
 * handlers have run.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace keldra::engine {

namespace {
bool IsLive(const Component& component) {
    return component.IsAlive() && component.IsActiveAndEnabled();
}

// The first object from `start` up its parents with a live component that is a Handler.
template <class... Handlers>
GameObject* FindReceiver(GameObject* start) {
    // A null start gives null. An inactive object is passed over, but the climb goes on to its
    // parents.
    for (GameObject* object = start; object != nullptr; object = object->ParentObject()) {
        if (!object->ActiveInHierarchy()) continue;
        for (const auto& component : object->Components()) {
            if (IsLive(*component) && (... || (dynamic_cast<Handlers*>(component.get()) != nullptr)))
                return object;
        }
    }
    return nullptr;
}

// Calls `method` on every live Handler of `target`. The receivers are listed first: a handler
// may add or destroy components while the event is being handed out.
template <class Handler>
void Deliver(GameObject* target, void (Handler::*method)(const PointerEvent&), const PointerEvent& event) {
    // Callers pass whatever their ref still yields, so a null or destroyed target is a normal case
    // and simply gets no event.
    if (target == nullptr || !target->IsAlive() || !target->ActiveInHierarchy()) return;
    std::vector<std::pair<Ref<Component>, Handler*>> receivers;
    for (const auto& component : target->Components()) {
        if (!IsLive(*component)) continue;
        if (auto* handler = dynamic_cast<Handler*>(component.get()))
            receivers.emplace_back(component.get(), handler);
    }
    for (auto& [component, handler] : receivers) {
        // Checked again just before the call: an earlier receiver may have destroyed or disabled
        // this one, and the handler pointer is only usable while its component exists.
        if (component && component->IsActiveAndEnabled()) (handler->*method)(event);
    }
}

// An object put under a canvas without a RectTransform gets one, keeping its local position
// as an offset from the parent rect's centre; the UI parts already on it join it.
RectTransform& Adopt(GameObject& object) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    // With a zero size delta, this offset is all that places the object.
    rect.m_AnchoredPosition = object.GetTransform().LocalPosition().XY();
    rect.m_SizeDelta = {};
    for (const auto& component : object.Components()) {
        if (!component->IsAlive() || component.get() == &rect) continue;
        // Only the base classes' Awake, which does nothing but register with the rect.
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) graphic->Graphic::Awake();
        // The qualified calls bypass virtual dispatch. A plain Awake() would run a derived class's
        // own set-up a second time.
        if (auto* group = dynamic_cast<CanvasGroup*>(component.get())) group->CanvasGroup::Awake();
        if (auto* button = dynamic_cast<Button*>(component.get())) button->Button::Awake();
    }
    return rect;
}
}  // namespace

// --- canvases, layout and drawing ---

void CanvasSystem::AddCanvas(Canvas& canvas) {
    // A canvas can arrive both by announcing itself and through OnSceneLoaded. A second entry
    // would be drawn twice and reported twice by RaycastAll.
    for (const Ref<Canvas>& known : m_Canvases) {
        if (known == &canvas) return;
    }
    m_Canvases.emplace_back(&canvas);
}

void CanvasSystem::RemoveCanvas(Canvas& canvas) {
    // Refs whose canvas is already gone are dropped in the same pass.
    std::erase_if(m_Canvases, [&](const Ref<Canvas>& known) { return !known || known == &canvas; });
}

void CanvasSystem::OnSceneLoaded(Scene& scene) {
    // Canvases enabled before this system was added announce nothing; pick them up here.
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        if (canvas->IsActiveAndEnabled()) AddCanvas(*canvas);
    }
}

void CanvasSystem::OnSceneUnloading(Scene&) {
    // Pointers are dropped without up or end-drag events. If a handler caused the unload, the Move
    // or Release that called it then finds no pointer by that id and stops.
    m_Pointers.clear();
    m_Canvases.clear();
}

void CanvasSystem::Collect() {
    // clear() keeps the vectors' capacity, which matters because this runs for each pick as well
    // as for each draw.
    m_Items.clear();
    m_Ranges.clear();
    m_SortedCanvases.clear();
    for (const Ref<Canvas>& canvas : m_Canvases) {
        // Only root canvases start a walk.
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            m_SortedCanvases.push_back(canvas.Get());
    }
    // The sort is stable, so canvases with equal sort order stay in the order they were added, and
    // the later one is drawn on top.
    std::stable_sort(m_SortedCanvases.begin(), m_SortedCanvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->m_SortOrder < b->m_SortOrder; });
    for (Canvas* canvas : m_SortedCanvases) {
        canvas->SetScreenSize(m_ScreenSize);
        // The range holds indexes rather than pointers, since m_Items may reallocate while the
        // walk appends to it. The end is filled in once the walk is done.
        CanvasRange range{canvas, m_Items.size(), 0};
        WalkState state;
        state.scale = canvas->Scale();
        CollectNode(canvas->Root(), nullptr, state);
        range.end = m_Items.size();
        m_Ranges.push_back(range);
    }
}

void CanvasSystem::CollectNode(RectTransform& rect, const RectTransform* parent, WalkState state) {
    // The parent is refreshed before its children are visited, so each child is laid out against
    // this walk's parent rect. `state` is passed by value: what a node changes reaches its
    // descendants but not its siblings.
    rect.Refresh(parent);
    if (const CanvasGroup* group = rect.m_Group.Get(); group != nullptr && group->IsEnabled()) {
        // Clamping keeps a group from brightening what an outer one faded: 0.5 outside and 1.5
        // inside gives 0.5. The two switches work alike, so once an outer group has turned one
        // off, an inner group cannot turn it back on.
        state.alpha *= Clamp01(group->m_Alpha);
        state.blocksRaycasts = state.blocksRaycasts && group->m_BlocksRaycasts;
        state.interactable = state.interactable && group->m_Interactable;
    }
    Graphic* graphic = rect.m_Graphic.Get();
    // A disabled graphic or button only drops out of this node's item; the children are still
    // walked.
    if (graphic != nullptr && !graphic->IsEnabled()) graphic = nullptr;
    Button* button = rect.m_Button.Get();
    if (button != nullptr && !button->IsEnabled()) button = nullptr;
    if (graphic != nullptr || button != nullptr) {
        // Added before any PUSH_CLIP below, so an object that clips its children does not clip its
        // own graphic. A button without a graphic is listed too, to have its look applied, but
        // cannot be hit itself.
        m_Items.push_back({ItemKind::NODE, state.clipped, state.blocksRaycasts, state.interactable,
                           state.alpha, &rect, graphic, button, state.clip});
    }

    const auto& children = rect.GetTransform().Children();
    if (children.empty()) return;
    // The root enters with depth 0, so a node 128 levels below it is still listed but its children
    // are not. Returning here, before the clip is pushed, keeps pushes and pops paired.
    if (++state.depth > MAX_TREE_DEPTH) {
        if (!m_WarnedDepth)
            LogWarning("UI object '", rect.GetGameObject().Name(), "': the UI tree is too deep to draw");
        m_WarnedDepth = true;
        return;
    }
    const bool clips = rect.m_ClipsChildren;
    if (clips) {
        std::array<Vec2, 4> corners = rect.m_Rect.Corners();
        // The matrix takes the corner to canvas units and the scale takes it to pixels. The clip
        // is the upright box around the four corners, so a rotated viewport clips to its bounding
        // box.
        for (Vec2& corner : corners) corner = rect.m_CanvasMatrix.Apply(corner) * state.scale;
        PixelRect box = ui::BoundsOf(corners);
        // Hit tests look at one item at a time and do not replay the pushes, so each item carries
        // the intersection of all its clips. With an outer clip over x 0 to 100 and an inner one
        // over 50 to 150, children can be hit from 50 to 100. The PUSH_CLIP item carries only its
        // own box.
        state.clip = state.clipped ? ui::Intersect(state.clip, box) : box;
        state.clipped = true;
        m_Items.push_back({ItemKind::PUSH_CLIP, true, false, false, 0, &rect, nullptr, nullptr, box});
    }
    for (Transform* child : children) {
        GameObject& object = child->GetGameObject();
        // Skips the whole subtree, not just this object.
        if (!object.ActiveInHierarchy()) continue;
        RectTransform* childRect = RectTransform::Find(object);
        CollectNode(childRect != nullptr ? *childRect : Adopt(object), &rect, state);
    }
    if (clips) m_Items.push_back({ItemKind::POP_CLIP, false, false, false, 0, &rect, nullptr, nullptr, {}});
}

void CanvasSystem::DrawCanvases(Painter& painter) {
    // Stored before Collect, which passes it to the canvases. Picks made before the next draw use
    // this size too.
    m_ScreenSize = {static_cast<float>(painter.TargetWidth()), static_cast<float>(painter.TargetHeight())};
    Collect();
    for (const CanvasRange& range : m_Ranges) {
        const float scale = range.canvas->Scale();
        const UiAffine canvasToPixels = UiAffine::Scaling(scale);
        for (size_t i = range.begin; i < range.end; ++i) {
            const Item& item = m_Items[i];
            if (item.kind == ItemKind::PUSH_CLIP) {
                painter.PushClip(item.clip);
                continue;
            }
            if (item.kind == ItemKind::POP_CLIP) {
                painter.PopClip();
                continue;
            }
            // Applied before this item's graphic draws, and even when alpha is 0.
            if (item.button != nullptr) item.button->ApplyLook(item.interactable);
            // Alpha only stops the drawing. Hit testing does not look at it, so a fully faded
            // group still catches pointers unless m_BlocksRaycasts is off.
            if (item.graphic == nullptr || item.alpha <= 0) continue;
            UiDrawContext context;
            context.painter = &painter;
            // Reads right to left: the object's own space to canvas units, then canvas units to
            // pixels.
            context.localToPixels = canvasToPixels * item.rect->m_CanvasMatrix;
            // The length of the transformed y axis, which rotation leaves unchanged: an unscaled
            // object on a canvas of scale 2 gives 2 at whatever angle.
            context.pixelsPerUnit = context.localToPixels.axisY.Length();
            context.alpha = item.alpha;
            item.graphic->Draw(context, item.rect->m_Rect);
        }
    }
}

// --- hit testing ---

template <class Visit>
void CanvasSystem::ForEachHit(Vec2 screenPixels, Visit visit) {
    // Rebuilt for each query, since handlers run between picks may have moved or destroyed
    // objects. A visitor must not change the tree, as the loop goes on reading the list.
    Collect();
    for (auto range = m_Ranges.rbegin(); range != m_Ranges.rend(); ++range) {
        Vec2 canvasPoint = range->canvas->CanvasPointFromScreen(screenPixels);
        // The test comes before the decrement takes effect in the body, so the unsigned index
        // stops correctly at begin, even when that is 0 or the range is empty.
        for (size_t i = range->end; i-- > range->begin;) {
            const Item& item = m_Items[i];
            // The clip is in screen pixels and is tested against the raw position, while the rect
            // is tested below in the object's own space. `interactable` plays no part, so a button
            // that is switched off still blocks.
            if (item.kind != ItemKind::NODE || item.graphic == nullptr || !item.graphic->m_RaycastTarget ||
                !item.blocksRaycasts || (item.clipped && !item.clip.Contains(screenPixels)))
                continue;
            UiAffine inverse;
            // A matrix without an inverse, such as one scaled to zero, leaves no area to hit.
            if (!item.rect->m_CanvasMatrix.Inverse(inverse) ||
                !item.rect->m_Rect.Contains(inverse.Apply(canvasPoint)))
                continue;
            // A false from the visitor ends the search across all canvases, not just this one.
            if (!visit(item.rect->GetGameObject())) return;
        }
    }
}

std::vector<GameObject*> CanvasSystem::RaycastAll(Vec2 screenPixels) {
    std::vector<GameObject*> hits;
    ForEachHit(screenPixels, [&](GameObject& object) {
        hits.push_back(&object);
        return true;
    });
    return hits;
}

GameObject* CanvasSystem::RaycastFirst(Vec2 screenPixels) {
    GameObject* first = nullptr;
    ForEachHit(screenPixels, [&](GameObject& object) {
        first = &object;
        return false;
    });
    return first;
}

bool CanvasSystem::IsPointerOverUi(Vec2 screenPixels) {
    return RaycastFirst(screenPixels) != nullptr;
}

GameObject* CanvasSystem::PickAt(Vec2 screenPixels) {
    // A UI hit hides the scene even if nothing on it or above it handles pointers.
    if (GameObject* hit = RaycastFirst(screenPixels)) return hit;
    return m_ScenePicker ? m_ScenePicker(screenPixels) : nullptr;
}

// --- pointer events ---

float CanvasSystem::DragThresholdPixels() const {
    // The smaller of the two ratios is used. On a screen half as wide as the reference but equally
    // tall the scale is 0.5, so a threshold of 20 units becomes 10 pixels.
    float scale = std::min(m_ScreenSize.x / Canvas::REFERENCE_RESOLUTION.x,
                           m_ScreenSize.y / Canvas::REFERENCE_RESOLUTION.y);
    return m_DragThreshold * scale;
}

// The result points into m_Pointers and is valid only until that vector changes, which can happen
// in any handler.
CanvasSystem::PointerState* CanvasSystem::FindPointer(int id) {
    for (PointerState& state : m_Pointers) {
        if (state.id == id) return &state;
    }
    return nullptr;
}

PointerEvent CanvasSystem::MakeEvent(const PointerState& state, Vec2 delta) const {
    // `hit` is left for the caller to set, since finding it takes a pick of its own.
    PointerEvent event;
    event.fingerId = state.id;
    event.position = state.position;
    event.pressPosition = state.pressPosition;
    event.delta = delta;
    event.pressTarget = state.pressTarget.Get();
    event.pressHit = state.pressHit.Get();
    event.dragging = state.dragging;
    return event;
}

void CanvasSystem::Press(int id, Vec2 position) {
    GameObject* hit = PickAt(position);
    // The pointer is recorded even when nothing was hit; otherwise a held finger would count as a
    // new press on the next frame.
    m_Pointers.push_back({});
    PointerState& state = m_Pointers.back();
    state.id = id;
    state.pressPosition = state.position = position;
    state.seen = true;
    state.pressHit = hit;
    GameObject* downTarget = FindReceiver<PointerDownHandler>(hit);
    state.clickTarget = FindReceiver<PointerClickHandler>(hit);
    // One of the three drag interfaces is enough to become the drag target; Deliver passes over
    // those it lacks.
    state.dragTarget = FindReceiver<BeginDragHandler, DragHandler, EndDragHandler>(hit);
    // Without a down handler, the click target stands in as the object that later gets the up
    // event.
    state.pressTarget = downTarget != nullptr ? downTarget : state.clickTarget.Get();
    PointerEvent event = MakeEvent(state, {});
    event.hit = hit;
    // Comes last because the handler may change m_Pointers and leave `state` dangling; the event
    // is a separate copy.
    Deliver(downTarget, &PointerDownHandler::OnPointerDown, event);
}

void CanvasSystem::Move(int id, Vec2 position) {
    PointerState* state = FindPointer(id);
    if (state == nullptr || state->position == position) return;
    Vec2 delta = position - state->position;
    state->position = position;
    GameObject* dragTarget = state->dragTarget.Get();
    // Without a drag target, travel never spoils the click, and Release decides by the receiver
    // alone.
    if (dragTarget == nullptr) return;
    bool beginning = false;
    // Measured from the press point, not summed up. With a threshold of 10 pixels, two moves of 6
    // in one direction start the drag on the second, whose delta is still 6. That same move sends
    // both the begin and the first drag event.
    if (!state->dragging && Vec2::Distance(position, state->pressPosition) >= DragThresholdPixels()) {
        state->dragging = true;
        state->clickEligible = false;
        beginning = true;
    }
    if (!state->dragging) return;
    PointerEvent event = MakeEvent(*state, delta);
    event.hit = PickAt(position);
    if (beginning) {
        Deliver(dragTarget, &BeginDragHandler::OnBeginDrag, event);
        // Look again: a begin handler may have destroyed its object or even loaded a scene.
        state = FindPointer(id);
        if (state == nullptr) return;
    }
    Deliver(state->dragTarget.Get(), &DragHandler::OnDrag, event);
}

void CanvasSystem::Release(int id, Vec2 position, bool canceled) {
    // The last stretch of travel counts first: it may send a drag event, or begin a drag and so
    // rule out the click.
    Move(id, position);
    PointerState* found = FindPointer(id);
    if (found == nullptr) return;
    // Taken out of the list before any handler below runs, so the rest works on a local copy
    // whatever handlers do to m_Pointers.
    PointerState state = std::move(*found);
    std::erase_if(m_Pointers, [id](const PointerState& other) { return other.id == id; });

    PointerEvent event = MakeEvent(state, {});
    event.hit = PickAt(position);
    // Decided before the up handlers run, from what is under the pointer as it lifts: a click
    // needs the object that would take a click there to be the one that took the press.
    bool clicks = !canceled && state.clickEligible && state.clickTarget &&
                  FindReceiver<PointerClickHandler>(event.hit) == state.clickTarget.Get();
    // The order is up, click, end drag. A canceled pointer still gets its up and end-drag events,
    // so handlers can leave their pressed or dragging state, but it never clicks.
    Deliver(state.pressTarget.Get(), &PointerUpHandler::OnPointerUp, event);
    if (clicks) Deliver(state.clickTarget.Get(), &PointerClickHandler::OnPointerClick, event);
    if (state.dragging) Deliver(state.dragTarget.Get(), &EndDragHandler::OnEndDrag, event);
}

void CanvasSystem::ReadTouches() {
    for (const Touch& touch : m_Input->Touches()) {
        bool ended = touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELED;
        PointerState* state = FindPointer(touch.fingerId);
        if (state == nullptr) {
            // A finger we never saw go down: a tap shorter than a frame still taps.
            if (touch.phase == TouchPhase::CANCELED) continue;
            Press(touch.fingerId, touch.position);
            if (touch.phase == TouchPhase::ENDED) Release(touch.fingerId, touch.position, false);
            continue;
        }
        state->seen = true;
        if (ended) {
            Release(touch.fingerId, touch.position, touch.phase == TouchPhase::CANCELED);
        } else {
            Move(touch.fingerId, touch.position);
        }
    }
}

void CanvasSystem::ReadMouse() {
    const bool held = m_Input->GetMouseButton(MouseButton::LEFT);
    const bool down = m_Input->GetMouseButtonDown(MouseButton::LEFT);
    const bool up = m_Input->GetMouseButtonUp(MouseButton::LEFT);
    const Vec2 position = m_Input->MousePosition();
    if (PointerState* state = FindPointer(MOUSE_POINTER_ID)) {
        state->seen = true;
        // An up while the button is held means it was released and pressed again within the frame:
        // the old press ends here and a new one starts below.
        if (up || !held) {
            Release(MOUSE_POINTER_ID, position, false);
        } else {
            Move(MOUSE_POINTER_ID, position);
        }
    }
    if (FindPointer(MOUSE_POINTER_ID) != nullptr) return;
    if (down || held) {
        Press(MOUSE_POINTER_ID, position);
        // Pressed and released within one frame: still a click.
        if (!held) Release(MOUSE_POINTER_ID, position, false);
    }
}

void CanvasSystem::DeliverPointerEvents() {
    if (m_Input == nullptr) {
        // Warns once, and only when there is a canvas that would miss its events.
        if (!m_WarnedNoInput && !m_Canvases.empty()) {
            LogWarning("CanvasSystem: no Input was given (SetInput), so the UI gets no pointer events");
            m_WarnedNoInput = true;
        }
        return;
    }
    // Both readers set the flag on the pointers they still find, so whatever stays false has
    // vanished.
    for (PointerState& state : m_Pointers) state.seen = false;
    ReadTouches();
    ReadMouse();
    // A pointer the input no longer reports has gone without a proper end.
    std::vector<int> vanished;
    // The ids are gathered first because Release erases from m_Pointers.
    for (const PointerState& state : m_Pointers) {
        if (!state.seen) vanished.push_back(state.id);
    }
    for (int id : vanished) {
        // Looked up again, as an earlier release's handlers may have cleared the list. The last
        // known position is used, so no further drag movement is sent.
        if (PointerState* state = FindPointer(id)) Release(id, state->position, true);
    }
}

}  // namespace keldra::engine
