// A busy portrait frame drawn offscreen on SDL's software renderer, the renderer a machine
// without a GPU uses: 60 world shapes through a perspective camera, then 300 UI-like quads
// and 40 lines of text through an overlay, as the canvas will draw them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderComponents.h"

namespace keldra::engine {
namespace {

// Sixty shapes fill the six columns and ten rows laid out by BuildWorld; a larger count adds rows
// at the top.
constexpr int WORLD_SHAPES = 60;
constexpr int UI_ELEMENTS = 300;
constexpr int TEXT_LINES = 40;

// Reads the resident memory of this process from the Linux proc file system. Where that file
// cannot be opened or has no such line the result is -1, which the rss_MiB counter shows as about
// -0.001.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 matches at the start of the line alone. stol skips the blanks
        // after the six-character label and stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

class BusyOverlay final : public RenderOverlay {
public:
    // Keeps bare pointers to both textures, so the caller must hold them for as long as the
    // overlay is drawn. The strings are built here to keep that work out of the measured frames.
    BusyOverlay(Painter& painter, const Texture& panel, const Texture& icon)
        : m_Panel(&panel), m_Icon(&icon) {
        for (int i = 0; i < TEXT_LINES; ++i)
            m_Lines.push_back("Stage " + std::to_string(i + 1) + "  -  3 stars");
        (void)painter;
    }

    void DrawOverlay(Painter& painter) override {
        for (int i = 0; i < UI_ELEMENTS; ++i) {
            // Scatters the quads by arithmetic, so every frame repeats the same calls. 37 and 480
            // share no factor, so no x recurs within 300 elements: element 13 lands at x = 481 %
            // 480 = 1, y = 689.
            const float x = static_cast<float>((i * 37) % 480);
            const float y = static_cast<float>((i * 53) % 900);
            switch (i % 3) {
                case 0:
                    painter.FillRect({x, y, 96, 40}, Color{0.2f, 0.5f, 0.9f, 0.85f});
                    break;
                case 1:
                    painter.DrawImage(*m_Panel, {x, y, 120, 48}, Color{1, 1, 1, 0.9f});
                    break;
                default:
                    painter.DrawImage(*m_Icon, {x, y, 40, 40});
                    break;
            }
        }
        TextStyle style;
        style.size = 22;
        for (int i = 0; i < TEXT_LINES; ++i) {
            // Ten of the 40 lines get an outline: 0, 4, 8 and so on up to 36.
            style.outlineWidth = i % 4 == 0 ? 2.0f : 0.0f;
            painter.DrawText(m_Lines[static_cast<size_t>(i)], {20, 20 + static_cast<float>(i) * 23}, style);
        }
    }

private:
    const Texture* m_Panel;
    const Texture* m_Icon;
    std::vector<std::string> m_Lines;
};

void BuildWorld(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -20});
    cameraObject.AddComponent<Camera>().m_ClearFlags = CameraClear::SKY;
    for (int i = 0; i < WORLD_SHAPES; ++i) {
        GameObject& object = scene.CreateObject("Shape" + std::to_string(i));
        // The depth cycles through five values while the columns cycle through six, so a column
        // mixes depths. Shape 59 is in column 5, row 9, depth step 4, which gives (4.5, 8.6, 1.2).
        object.GetTransform().SetPosition({static_cast<float>(i % 6) * 1.8f - 4.5f,
                                           static_cast<float>(i / 6) * 1.9f - 8.5f,
                                           static_cast<float>(i % 5) * 0.3f});
        object.GetTransform().SetEulerAngles({0, 0, static_cast<float>(i * 17)});
        // Stays null for the sprites of the default case, which therefore skip the colouring
        // below.
        ShapeRenderer* shape = nullptr;
        switch (i % 6) {
            case 0:
                shape = &object.AddComponent<BoxRenderer>();
                break;
            case 1:
                shape = &object.AddComponent<CircleRenderer>();
                break;
            case 2:
                shape = &object.AddComponent<StarRenderer>();
                break;
            case 3:
                shape = &object.AddComponent<CapsuleRenderer>();
                break;
            case 4: {
                auto& mesh = object.AddComponent<MeshRenderer>();
                // This case sees i = 4, 10, 16 and so on, of which every other one divides by 4:
                // five cylinders and five boxes.
                mesh.m_Mesh = i % 4 == 0 ? MeshShape::CYLINDER : MeshShape::BOX;
                // Replaces the turn about z set above, tilting the mesh about two axes instead.
                object.GetTransform().SetEulerAngles({20, 30, 0});
                shape = &mesh;
                break;
            }
            default: {
                auto& sprite = object.AddComponent<SpriteRenderer>();
                sprite.m_Source = SpriteSource::PROCEDURAL;
                sprite.m_Procedural = ProceduralShape::ROUNDED_RECT;
                sprite.m_Size = {1.2f, 0.8f};
                break;
            }
        }
        if (shape != nullptr) {
            shape->GetMaterial().SetColor(Material::COLOR,
                                          Color{0.3f + 0.01f * static_cast<float>(i), 0.6f, 0.4f, 1});
        }
    }
}

void BM_BusyPortraitFrame(benchmark::State& state) {
    RegisterRenderComponents();
    auto display = OffscreenDisplay::Create();
    if (!display) {
        state.SkipWithError(display.ErrorMessage().c_str());
        return;
    }
    // Declared after the display, whose window the render system refers to, so that it also goes
    // first on an early exit.
    auto runtime = std::make_unique<Runtime>();
    RenderSystem& system =
        runtime->AddSystem(std::make_unique<RenderSystem>(*display.Value(), runtime->ContentRoot()));
    system.Ambient().skyGradient = true;
    system.Ambient().skyHorizonColor = Color{0.9f, 0.8f, 0.6f, 1};
    BuildWorld(runtime->GetScene());

    Painter& painter = display.Value()->GetPainter();
    const RgbaImage panelImage = ProceduralSprites::RoundedRect(120, 48, 12);
    const RgbaImage iconImage = ProceduralSprites::Circle(40);
    TexturePtr panel = painter.CreateTexture(panelImage.width, panelImage.height, panelImage.pixels);
    TexturePtr icon = painter.CreateTexture(iconImage.width, iconImage.height, iconImage.pixels);
    BusyOverlay overlay(painter, *panel, *icon);
    system.AddOverlay(overlay);

    system.Render();  // the first frame fills the caches
    for (auto _ : state) system.Render();

    // Read before the teardown below, while the scene, the textures and the caches still count.
    state.counters["rss_MiB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
    state.counters["text_cache_KiB"] =
        static_cast<double>(display.Value()->GetSdlPainter().CachedTextBytes()) / 1024.0;
    // The system belongs to the runtime, so the overlay must be taken off before the reset; after
    // it this reference would dangle.
    system.RemoveOverlay(overlay);
    runtime.reset();
}
BENCHMARK(BM_BusyPortraitFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace keldra::engine
