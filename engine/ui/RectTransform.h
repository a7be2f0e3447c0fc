#pragma once
// The rectangle of a UI object inside its parent's rectangle. Every object under a canvas has
// one; the other UI components of the object register with it, so the canvas walk finds them
// without searching.
//
// Layout: the anchors pick two points of the parent's rect (fractions 0..1); the rect's size
// is the span between them plus m_SizeDelta, and its pivot sits at the point between them
// that m_Pivot selects, moved by m_AnchoredPosition. All values are canvas units.
//
// Placement: a UI object's position comes from here; its Transform's local position is not
// used, while the Transform's local rotation and scale are (about the pivot).
//
// A rect is recomputed only when one of its own values, its Transform (ChangeCount), its
// parent's rect or the canvas size changed; asking for a rect lays out just the chain above it.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiGeometry.h"

namespace keldra::engine {

class Button;
class Canvas;
class CanvasGroup;
class CanvasSystem;
class Graphic;

enum class RectAxis { HORIZONTAL, VERTICAL };

class RectTransform final : public Component {
public:
    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition;
    Vec2 m_SizeDelta{100, 100};
    // Cuts drawing and hit tests of the children to this rect (a scroll view's viewport).
    bool m_ClipsChildren = false;

    // The RectTransform of an object, or null.
    static RectTransform* Find(const GameObject& object);
    // The object's RectTransform, added (with default values) when it has none.
    static RectTransform& Require(GameObject& object);

    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { m_AnchoredPosition = position; }
    void SetAnchorMin(Vec2 anchor) { m_AnchorMin = anchor; }
    void SetAnchorMax(Vec2 anchor) { m_AnchorMax = anchor; }
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
        m_AnchorMin = anchorMin;
        m_AnchorMax = anchorMax;
    }
    void SetPivot(Vec2 pivot) { m_Pivot = pivot; }
    void SetSizeDelta(Vec2 sizeDelta) { m_SizeDelta = sizeDelta; }
    // Makes the rect `size` long along `axis` under the current anchors (changes m_SizeDelta).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Forces the next layout to recompute this rect and everything below it.
    void MarkLayoutDirty() { m_Dirty = true; }

    // The rect in this object's own space: the pivot is the origin.
    UiRect Rect();
    Vec2 Size() { return Rect().size; }
    // Own space to canvas units, and to the parent's space.
    const UiAffine& CanvasMatrix();
    const UiAffine& LocalMatrix();
    // Corners in canvas units (bottom-left, top-left, top-right, bottom-right, before rotation).
    std::array<Vec2, 4> CanvasCorners();
    // The same corners in screen pixels (through the root canvas' scale).
    std::array<Vec2, 4> ScreenCorners();
    Vec2 CanvasPivotPosition() { return CanvasMatrix().origin; }
    // A screen point in this object's own space; false when the rect is squashed to nothing.
    bool LocalPointFromScreen(Vec2 screenPixels, Vec2& local);
    bool ContainsScreenPoint(Vec2 screenPixels);

    // The canvas at the top of this UI tree, or null outside any canvas.
    Canvas* RootCanvas();
    RectTransform* ParentRect() const;

private:
    friend class CanvasSystem;
    friend class Graphic;
    friend class CanvasGroup;
    friend class Button;
    friend class Canvas;

    struct LayoutInput {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec2 canvasSize;  // only for a canvas root
        bool operator==(const LayoutInput&) const = default;
    };

    // Brings this rect up to date under `parent` (null for a tree's root), assuming the parent
    // is up to date.
    void Refresh(const RectTransform* parent);
    void Recompute(const RectTransform* parent, const LayoutInput& input);
    void EnsureLayout();
    LayoutInput CurrentInput(const RectTransform* parent) const;

    UiRect m_Rect;
    UiAffine m_LocalMatrix;
    UiAffine m_CanvasMatrix;
    // A new stamp from one counter shared by every rect each time this one is recomputed, so
    // children notice a changed parent even if the parent object was replaced.
    uint64_t m_Version = 0;
    LayoutInput m_UsedInput{};
    uint64_t m_UsedChangeCount = 0;
    const RectTransform* m_UsedParent = nullptr;
    uint64_t m_UsedParentVersion = 0;
    bool m_Dirty = true;

    // The UI parts of this object, registered by them when they wake.
    Ref<Graphic> m_Graphic;
    Ref<CanvasGroup> m_Group;
    Ref<Button> m_Button;
    Ref<Canvas> m_Canvas;
};

}  // namespace keldra::engine
