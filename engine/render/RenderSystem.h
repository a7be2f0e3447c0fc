#pragma once
// Draws each frame: the scene through every camera (in camera depth order), then the overlay
// layers (the UI canvas) in the order they were added. Cameras and renderers sign in here
// when they are enabled and out when they are disabled, so a frame never searches the scene.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/ShapeBuilder.h"

namespace keldra::engine {

class Renderer;

// The scene's light: a flat ambient tint, the direction toon shading is lit from, and the sky
// behind everything. The garden changes these as its day goes by.
struct AmbientLight {
    Color color = Color::White();
    float intensity = 1;
    Vec3 lightDirection{-0.35f, -0.75f, 0.55f};  // the way the light travels
    Color skyColor{0.19f, 0.30f, 0.47f, 1};      // the top of the sky
    Color skyHorizonColor{0.19f, 0.30f, 0.47f, 1};
    bool skyGradient = false;  // top to horizon (bottom of the screen); otherwise skyColor alone

    // What the ambient light multiplies every lit colour by.
    Color Tint() const { return {color.r * intensity, color.g * intensity, color.b * intensity, 1}; }
};

// Something painted over the world each frame, such as the UI canvas.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(Painter& painter) = 0;
};

class RenderSystem;

// What a renderer is given to draw itself through one camera.
struct RenderContext {
    const CameraProjection& projection;
    const AmbientLight& light;
    Painter& painter;
    RenderSystem& system;
    DrawList& drawList;
    ShapeBuilder& shapes;
};

class RenderSystem final : public EngineSystem {
public:
    static constexpr size_t MAX_PROCEDURAL_TEXTURES = 48;

    // Borrows the display, which must outlive the runtime. Textures are read below `contentRoot`
    // (the runtime's).
    RenderSystem(Display& display, std::filesystem::path contentRoot);

    // The render system of the component's runtime; null (and one log line per run) without one.
    static RenderSystem* Find(const Component& component);

    void Render() override;

    Painter& GetPainter() { return m_Display->GetPainter(); }
    Display& GetDisplay() { return *m_Display; }
    AmbientLight& Ambient() { return m_Ambient; }
    const AmbientLight& Ambient() const { return m_Ambient; }
    MaterialLibrary& Materials() { return m_Materials; }
    const std::filesystem::path& ContentRoot() const { return m_ContentRoot; }

    // Overlays are borrowed; one must be removed before it goes away.
    void AddOverlay(RenderOverlay& overlay);
    void RemoveOverlay(RenderOverlay& overlay);

    // A generated sprite texture, made once per distinct description and kept (within a bound).
    const Texture* GetProceduralTexture(const ProceduralSpriteRecipe& recipe);

    // Called by cameras and renderers as they are enabled and disabled.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    size_t RendererCount() const { return m_Renderers.size(); }

private:
    void PaintSky(Painter& painter);
    void DrawThrough(Camera& camera, Painter& painter);

    Display* m_Display;
    std::filesystem::path m_ContentRoot;
    AmbientLight m_Ambient;
    MaterialLibrary m_Materials;
    std::vector<Camera*> m_Cameras;
    std::vector<Camera*> m_CameraOrder;
    std::vector<Renderer*> m_Renderers;
    std::vector<RenderOverlay*> m_Overlays;
    std::vector<RenderOverlay*> m_OverlaySnapshot;
    DrawList m_DrawList;
    ShapeBuilder m_Shapes;
    std::unordered_map<std::string, TexturePtr> m_ProceduralTextures;
    std::string m_ProceduralKey;
};

}  // namespace keldra::engine
