#pragma once
// The UI's engine system: lays out and draws every canvas, and turns the frame's touches and
// left mouse button into pointer events for UI objects, or for a scene object under the
// pointer when no UI is there.
//
// The app hands it the Input the input system fills, and calls DrawCanvases from the
// renderer's overlay (after the world). Events go out in the DeliverPointerEvents phase,
// before any FixedUpdate or Update of the frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Painter.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiGeometry.h"

namespace keldra::engine {

class Button;
class Canvas;
class Graphic;
class Input;
class RectTransform;

class CanvasSystem final : public EngineSystem {
public:
    // Canvas units of pointer travel before a press becomes a drag (and cannot click).
    static constexpr float DEFAULT_DRAG_THRESHOLD = 20;
    // UI trees deeper than this are not walked further (one warning).
    static constexpr int MAX_TREE_DEPTH = 128;

    using ScenePicker = std::function<GameObject*(Vec2 screenPixels)>;

    void SetInput(const Input& input) { m_Input = &input; }
    // The screen area's size in pixels; DrawCanvases keeps it at the painter's target size.
    void SetScreenSize(Vec2 pixels) { m_ScreenSize = pixels; }
    Vec2 ScreenSize() const { return m_ScreenSize; }
    // Finds the scene object under a screen point (a physics ray cast); used when no UI is hit.
    void SetScenePicker(ScenePicker picker) { m_ScenePicker = std::move(picker); }
    void SetDragThreshold(float canvasUnits) { m_DragThreshold = canvasUnits; }

    void DeliverPointerEvents() override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    // Every active root canvas by sort order, each object after its parent and its earlier
    // siblings, with group alpha and viewport clips.
    void DrawCanvases(Painter& painter);

    // The objects whose graphics are hit at a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPixels);
    bool IsPointerOverUi(Vec2 screenPixels);

    // Canvases announce themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    enum class ItemKind : uint8_t { NODE, PUSH_CLIP, POP_CLIP };
    // One entry of the flattened draw order, rebuilt by each walk; pointers live for one call.
    struct Item {
        ItemKind kind = ItemKind::NODE;
        bool clipped = false;  // NODE: inside a clip, `clip` holds it (PUSH_CLIP: the new clip)
        bool blocksRaycasts = true;
        bool interactable = true;
        float alpha = 1;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        Button* button = nullptr;
        PixelRect clip;
    };
    struct CanvasRange {
        Canvas* canvas = nullptr;
        size_t begin = 0, end = 0;
    };
    struct WalkState {
        float alpha = 1;
        bool blocksRaycasts = true;
        bool interactable = true;
        bool clipped = false;
        PixelRect clip;
        float scale = 1;
        int depth = 0;
    };
    struct PointerState {
        int id = 0;
        Vec2 pressPosition;
        Vec2 position;
        Ref<GameObject> pressHit;
        Ref<GameObject> pressTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        bool dragging = false;
        bool clickEligible = true;
        bool seen = false;
    };

    // Lays out every canvas and rebuilds the draw order.
    void Collect();
    void CollectNode(RectTransform& rect, const RectTransform* parent, WalkState state);
    GameObject* RaycastFirst(Vec2 screenPixels);
    template <class Visit>
    void ForEachHit(Vec2 screenPixels, Visit visit);
    // UI first, then the scene picker.
    GameObject* PickAt(Vec2 screenPixels);

    void ReadTouches();
    void ReadMouse();
    PointerState* FindPointer(int id);
    void Press(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Release(int id, Vec2 position, bool canceled);
    PointerEvent MakeEvent(const PointerState& state, Vec2 delta) const;
    float DragThresholdPixels() const;

    const Input* m_Input = nullptr;
    Vec2 m_ScreenSize{1080, 1920};
    ScenePicker m_ScenePicker;
    float m_DragThreshold = DEFAULT_DRAG_THRESHOLD;
    std::vector<Ref<Canvas>> m_Canvases;
    std::vector<Canvas*> m_SortedCanvases;
    std::vector<Item> m_Items;
    std::vector<CanvasRange> m_Ranges;
    std::vector<PointerState> m_Pointers;
    bool m_WarnedNoInput = false;
    bool m_WarnedDepth = false;
};

}  // namespace keldra::engine
