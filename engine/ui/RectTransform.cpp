/*
 * Computes each rect from its anchors, pivot and offsets within the parent's rect, together with
 * matrices to the parent's space and to the canvas. The public getters first call EnsureLayout,
 * which brings the chain of parents up to date from the top down. Refresh skips a rect whose
 * inputs and parent version are unchanged, so a recomputed parent makes its children recompute
 * when they are next refreshed. Screen conversions then go through the scale of the canvas at the
 * top of the chain.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace keldra::engine {

namespace {
// Shared by all rects, so no two recomputes get the same version and a different parent cannot
// pass for the old one by an equal count. The first version is 1; 0 stands for no parent or no
// layout yet.
uint64_t g_LayoutStamp = 0;
}  // namespace

RectTransform* RectTransform::Find(const GameObject& object) {
    // The class is final, so an exact type match finds it without a cast per component (the
    // canvas walk asks this for every object, every frame).
    for (const auto& component : object.Components()) {
        // typeid evaluates a polymorphic operand, so the call to operator* is made here, once.
        const Component& held = *component;
        if (typeid(held) == typeid(RectTransform) && held.IsAlive())
            return static_cast<RectTransform*>(component.get());
    }
    return nullptr;
}

RectTransform& RectTransform::Require(GameObject& object) {
    if (RectTransform* existing = Find(object)) return *existing;
    return object.AddComponent<RectTransform>();
}

// Looks only at the direct parent object: one without a RectTransform ends the chain, even if
// there are rects further up.
RectTransform* RectTransform::ParentRect() const {
    // A root canvas is the top of its tree even when placed under another UI object.
    if (const Canvas* canvas = m_Canvas.Get(); canvas != nullptr && canvas->IsRootCanvas()) return nullptr;
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? Find(parent->GetGameObject()) : nullptr;
}

// Null when the topmost rect has no canvas.
Canvas* RectTransform::RootCanvas() {
    RectTransform* top = this;
    for (RectTransform* parent = ParentRect(); parent != nullptr; parent = parent->ParentRect()) top = parent;
    return top->m_Canvas.Get();
}

// Solves Recompute's size = span + sizeDelta for the delta. With a parent 1080 wide and anchors at
// 0.25 and 0.75 the span is 540, so a width of 500 stores -40. The result holds for the parent's
// present size; with anchors apart, the rect still stretches with it later.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    RectTransform* parent = ParentRect();
    Vec2 parentSize = parent != nullptr ? parent->Size() : Vec2{};
    if (axis == RectAxis::HORIZONTAL) {
        m_SizeDelta.x = size - parentSize.x * (m_AnchorMax.x - m_AnchorMin.x);
    } else {
        m_SizeDelta.y = size - parentSize.y * (m_AnchorMax.y - m_AnchorMin.y);
    }
}

RectTransform::LayoutInput RectTransform::CurrentInput(const RectTransform* parent) const {
    LayoutInput input{m_AnchorMin, m_AnchorMax, m_Pivot, m_AnchoredPosition, m_SizeDelta, {}};
    if (parent == nullptr) {
        // Being part of the compared input, a new canvas size makes the root recompute, and its
        // children after it.
        if (const Canvas* canvas = m_Canvas.Get()) input.canvasSize = canvas->CanvasSize();
    }
    return input;
}

// The parent must be refreshed before this call, since its version and rect are read here.
void RectTransform::Refresh(const RectTransform* parent) {
    LayoutInput input = CurrentInput(parent);
    uint64_t parentVersion = parent != nullptr ? parent->m_Version : 0;
    // The change count covers the transform's rotation and scale, which LayoutInput does not hold.
    if (!m_Dirty && input == m_UsedInput && GetTransform().ChangeCount() == m_UsedChangeCount &&
        parent == m_UsedParent && parentVersion == m_UsedParentVersion)
        return;
    Recompute(parent, input);
    m_UsedInput = input;
    m_UsedChangeCount = GetTransform().ChangeCount();
    m_UsedParent = parent;
    m_UsedParentVersion = parentVersion;
    m_Dirty = false;
    m_Version = ++g_LayoutStamp;
}

void RectTransform::Recompute(const RectTransform* parent, const LayoutInput& input) {
    if (parent == nullptr && m_Canvas) {
        // A canvas root is the canvas: origin at the screen's bottom-left, no turn, no scale.
        m_Rect = {{}, input.canvasSize};
        m_LocalMatrix = {};
        m_CanvasMatrix = {};
        return;
    }
    UiRect parentRect = parent != nullptr ? parent->m_Rect : UiRect{};
    Vec2 anchorLow = parentRect.min + ui::Scale(parentRect.size, input.anchorMin);
    Vec2 anchorHigh = parentRect.min + ui::Scale(parentRect.size, input.anchorMax);
    Vec2 span = anchorHigh - anchorLow;
    Vec2 size = span + input.sizeDelta;
    // With both anchors at 0.5 in a 1080 x 1920 canvas, the span is zero; an anchored position of
    // (0, 50) puts the pivot at (540, 1010).
    Vec2 pivotPoint = anchorLow + ui::Scale(span, input.pivot) + input.anchoredPosition;
    // The pivot is the zero point of the object's own space, so turning and scaling happen around
    // it. A 200 x 100 rect with a centred pivot starts at (-100, -50).
    m_Rect = {-ui::Scale(size, input.pivot), size};

    // Projecting the turned axes keeps any rotation meaningful: about z it turns the rect,
    // about x or y it narrows it as seen from the front.
    const Transform& transform = GetTransform();
    Quat rotation = transform.LocalRotation();
    Vec3 scale = transform.LocalScale();
    // A turn of 60 degrees about y leaves half of the x axis's length, as cos 60 = 0.5.
    m_LocalMatrix.axisX = rotation.Rotate({scale.x, 0, 0}).XY();
    m_LocalMatrix.axisY = rotation.Rotate({0, scale.y, 0}).XY();
    m_LocalMatrix.origin = pivotPoint;
    m_CanvasMatrix = parent != nullptr ? parent->m_CanvasMatrix * m_LocalMatrix : m_LocalMatrix;
}

// Recurses to the top first, so each Refresh sees a finished parent. The chain is walked on every
// call, even when nothing has changed.
void RectTransform::EnsureLayout() {
    RectTransform* parent = ParentRect();
    if (parent != nullptr) parent->EnsureLayout();
    Refresh(parent);
}

UiRect RectTransform::Rect() {
    EnsureLayout();
    return m_Rect;
}

const UiAffine& RectTransform::CanvasMatrix() {
    EnsureLayout();
    return m_CanvasMatrix;
}

const UiAffine& RectTransform::LocalMatrix() {
    EnsureLayout();
    return m_LocalMatrix;
}

std::array<Vec2, 4> RectTransform::CanvasCorners() {
    EnsureLayout();
    std::array<Vec2, 4> corners = m_Rect.Corners();
    for (Vec2& corner : corners) corner = m_CanvasMatrix.Apply(corner);
    return corners;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() {
    std::array<Vec2, 4> corners = CanvasCorners();
    // Without a canvas the corners stay in canvas units, as if the scale were 1.
    if (const Canvas* canvas = RootCanvas()) {
        for (Vec2& corner : corners) corner = canvas->ScreenPointFromCanvas(corner);
    }
    return corners;
}

bool RectTransform::LocalPointFromScreen(Vec2 screenPixels, Vec2& local) {
    const Canvas* canvas = RootCanvas();
    Vec2 canvasPoint = canvas != nullptr ? canvas->CanvasPointFromScreen(screenPixels) : screenPixels;
    UiAffine inverse;
    // A matrix flattened by a zero scale has no inverse; `local` is then left unwritten.
    if (!CanvasMatrix().Inverse(inverse)) return false;
    local = inverse.Apply(canvasPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPixels) {
    Vec2 local;
    // The order matters: LocalPointFromScreen updates the layout through CanvasMatrix, so m_Rect
    // is current when it is read directly.
    return LocalPointFromScreen(screenPixels, local) && m_Rect.Contains(local);
}

}  // namespace keldra::engine
