// Layout, hit testing and the draw walk of a screen of 300 UI elements: 12 panels of 4 rows
// of 5 icons, with stretched anchors at every level so a canvas resize relayouts everything.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/ui/UiComponents.h"

namespace keldra::engine {
namespace {

// Each panel brings itself, 4 rows and 4 * 5 icons, so 12 + 48 + 240 gives the 300 in the
// benchmark names. Changing a count here alters the reported counter but not those names.
constexpr int PANELS = 12;
constexpr int ROWS = 4;
constexpr int ICONS = 5;

// Draws nothing: measures the walk and the geometry, not a backend.
class NullPainter final : public Painter {
public:
    int TargetWidth() const override { return 1080; }
    int TargetHeight() const override { return 1920; }
    void Clear(Color) override {}
    void DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int>, const Texture*) override {
        // Marks the vertex pointer as used, so the compiler can't drop the work that produced it
        // just because nothing is drawn.
        benchmark::DoNotOptimize(vertices.data());
    }
    void PushClip(PixelRect) override {}
    void PopClip() override {}
    Result<TexturePtr> LoadTexture(const std::string&) override { return TexturePtr(); }
    TexturePtr CreateTexture(int, int, std::span<const uint8_t>) override { return nullptr; }
    Vec2 MeasureText(std::string_view text, const TextStyle& style) override {
        // Half the text size per byte stands in for a font: 10 bytes at size 20 measure 100 by 20,
        // the same on any machine.
        return {static_cast<float>(text.size()) * style.size * 0.5f, style.size};
    }
    void DrawText(std::string_view, Vec2, const TextStyle&) override {}
};

RectTransform& Stretched(Scene& scene, Transform& parent, Vec2 anchorMin, Vec2 anchorMax) {
    GameObject& object = scene.CreateObject("Element", &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({-8, -8});
    object.AddComponent<Image>();
    return rect;
}

// The runtime owns the canvas system and the scene, and `system` merely points into it, so the
// pointer is good for as long as this struct lives. Benchmarks build one before their timed loop,
// which keeps construction out of the result.
struct UiScreen {
    Runtime runtime;
    CanvasSystem* system = nullptr;
    int elements = 0;

    UiScreen() {
        RegisterUiComponents();
        system = &runtime.AddSystem(std::make_unique<CanvasSystem>());
        Scene& scene = runtime.GetScene();
        Transform& root = scene.CreateObject("Canvas").AddComponent<Canvas>().GetTransform();
        for (int panel = 0; panel < PANELS; ++panel) {
            // The casts matter: integer division would make `low` 0 for every panel. Panel 3 spans
            // 0.25 to 0.333 of the canvas height.
            float low = static_cast<float>(panel) / PANELS, high = static_cast<float>(panel + 1) / PANELS;
            Transform& panelTransform = Stretched(scene, root, {0, low}, {1, high}).GetTransform();
            ++elements;
            for (int row = 0; row < ROWS; ++row) {
                // Rows split the panel's width, not its height: row 1 takes x from 0.25 to 0.5 at
                // full height.
                float left = static_cast<float>(row) / ROWS, right = static_cast<float>(row + 1) / ROWS;
                Transform& rowTransform =
                    Stretched(scene, panelTransform, {left, 0}, {right, 1}).GetTransform();
                ++elements;
                for (int icon = 0; icon < ICONS; ++icon) {
                    // Icons stack upwards inside their row: icon 2 takes y from 0.4 to 0.6.
                    float bottom = static_cast<float>(icon) / ICONS,
                          top = static_cast<float>(icon + 1) / ICONS;
                    Stretched(scene, rowTransform, {0, bottom}, {1, top});
                    ++elements;
                }
            }
        }
    }
};

// A resize relayouts all 300 rects, then one hit test walks them all.
void BM_UiRelayoutAndHitTest300(benchmark::State& state) {
    UiScreen screen;
    const Vec2 sizes[2] = {{1080, 1920}, {1080, 2400}};
    int frame = 0;
    for (auto _ : state) {
        // The pre-increment picks the 2400 height first, then alternates, so two iterations in a
        // row never pass the same size and the resize is real each time.
        screen.system->SetScreenSize(sizes[++frame % 2]);
        benchmark::DoNotOptimize(screen.system->RaycastAll({300, 700}));
    }
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_UiRelayoutAndHitTest300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Nothing changed since the last look: the layout check, walk and hit test only.
void BM_UiHitTestUnchanged300(benchmark::State& state) {
    // SetScreenSize is not called here, so the canvas keeps the size the system starts with.
    UiScreen screen;
    for (auto _ : state) benchmark::DoNotOptimize(screen.system->RaycastAll({300, 700}));
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_UiHitTestUnchanged300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Draws the same unchanged screen in each iteration; with NullPainter behind it the time is that
// of the walk and of building geometry.
void BM_UiDrawCanvases300(benchmark::State& state) {
    UiScreen screen;
    NullPainter painter;
    for (auto _ : state) screen.system->DrawCanvases(painter);
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_UiDrawCanvases300)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace keldra::engine
