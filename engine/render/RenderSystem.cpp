/*
 * Keeps lists of borrowed cameras, renderers and overlays and turns them into one frame per
 * Render() call. Enabled cameras are ordered by depth; each one clears the target its own way,
 * lets the active renderers on its layers fill a shared draw list, and executes that list before
 * the next camera starts. Overlays paint last, straight onto the painter. The draw list, the
 * camera order and the overlay snapshot are members only so that they can be reused; they are
 * refilled for each use.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace keldra::engine {

RenderSystem::RenderSystem(Display& display, std::filesystem::path contentRoot)
    : m_Display(&display), m_ContentRoot(std::move(contentRoot)), m_Materials(m_ContentRoot) {}

RenderSystem* RenderSystem::Find(const Component& component) {
    RenderSystem* system = component.GetRuntime().GetSystem<RenderSystem>();
    if (system == nullptr && component.GetRuntime().FirstReportOf("no RenderSystem")) {
        LogWarning("rendering: no RenderSystem in this runtime; '", component.GetGameObject().Name(),
                   "' and every other camera and renderer draw nothing");
    }
    return system;
}

// A second add of the same overlay is ignored and keeps its first place, so it is not painted
// twice.
void RenderSystem::AddOverlay(RenderOverlay& overlay) {
    if (std::find(m_Overlays.begin(), m_Overlays.end(), &overlay) == m_Overlays.end())
        m_Overlays.push_back(&overlay);
}

void RenderSystem::RemoveOverlay(RenderOverlay& overlay) {
    std::erase(m_Overlays, &overlay);
}

void RenderSystem::AddCamera(Camera& camera) {
    if (std::find(m_Cameras.begin(), m_Cameras.end(), &camera) == m_Cameras.end())
        m_Cameras.push_back(&camera);
    // Screen-to-world questions may come before the first frame is drawn.
    const Painter& painter = GetPainter();
    // A target with no area leaves the camera's size as it was; DrawThrough sets it again before
    // each draw.
    if (painter.TargetWidth() > 0 && painter.TargetHeight() > 0)
        camera.SetTargetSize(painter.TargetWidth(), painter.TargetHeight());
}

void RenderSystem::RemoveCamera(Camera& camera) {
    std::erase(m_Cameras, &camera);
}

void RenderSystem::AddRenderer(Renderer& renderer) {
    if (std::find(m_Renderers.begin(), m_Renderers.end(), &renderer) == m_Renderers.end())
        m_Renderers.push_back(&renderer);
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
    std::erase(m_Renderers, &renderer);
}

const Texture* RenderSystem::GetProceduralTexture(const ProceduralSpriteRecipe& recipe) {
    m_ProceduralKey.clear();
    ProceduralSprites::AppendKey(recipe, m_ProceduralKey);
    if (auto found = m_ProceduralTextures.find(m_ProceduralKey); found != m_ProceduralTextures.end())
        return found->second.get();
    // Sprites described at run time could otherwise grow this without end; starting over is
    // cheap next to the memory it saves.
    if (m_ProceduralTextures.size() >= MAX_PROCEDURAL_TEXTURES) m_ProceduralTextures.clear();
    const RgbaImage image = ProceduralSprites::Make(recipe);
    TexturePtr texture = GetPainter().CreateTexture(image.width, image.height, image.pixels);
    const Texture* result = texture.get();
    // A failed creation is stored as null too, so the same recipe gives null from the cache,
    // without another attempt or log line, until the cache is cleared.
    m_ProceduralTextures.emplace(m_ProceduralKey, std::move(texture));
    return result;
}

void RenderSystem::PaintSky(Painter& painter) {
    if (!m_Ambient.skyGradient) {
        painter.Clear(m_Ambient.skyColor);
        return;
    }
    const float width = static_cast<float>(painter.TargetWidth());
    const float height = static_cast<float>(painter.TargetHeight());
    const Color top = m_Ambient.skyColor, bottom = m_Ambient.skyHorizonColor;
    const PaintVertex vertices[4] = {{{0, 0}, bottom, {0, 1}},
                                     {{width, 0}, bottom, {1, 1}},
                                     {{width, height}, top, {1, 0}},
                                     {{0, height}, top, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (top.a < 1 || bottom.a < 1) painter.Clear(Color::Black());  // an opaque sky covers everything anyway
    painter.DrawTriangles(vertices, indices, nullptr);
}

void RenderSystem::DrawThrough(Camera& camera, Painter& painter) {
    camera.SetTargetSize(painter.TargetWidth(), painter.TargetHeight());
    switch (camera.m_ClearFlags) {
        case CameraClear::SKY:
            PaintSky(painter);
            break;
        case CameraClear::SOLID_COLOR:
            painter.Clear(camera.m_BackgroundColor);
            break;
        case CameraClear::NOTHING:
            break;
    }
    // Taken after SetTargetSize so that it belongs to the size being drawn now.
    const CameraProjection projection = camera.Projection();
    // The list is shared by the cameras, so what the previous one collected has to go first.
    m_DrawList.Clear();
    RenderContext context{projection, m_Ambient, painter, *this, m_DrawList, m_Shapes};
    // The live list is walked here, so a Draw must not add or remove renderers: that would change
    // the vector under the loop.
    for (Renderer* renderer : m_Renderers) {
        if (!renderer->IsActiveAndEnabled() || !camera.DrawsLayer(renderer->GetGameObject().Layer()))
            continue;
        renderer->Draw(context);
    }
    m_DrawList.Execute(painter);
}

void RenderSystem::Render() {
    m_Display->BeginFrame();
    Painter& painter = GetPainter();
    m_CameraOrder.clear();
    for (Camera* camera : m_Cameras) {
        if (camera->IsActiveAndEnabled()) m_CameraOrder.push_back(camera);
    }
    // Insertion sort: a handful of cameras, stable, and no allocation.
    for (size_t i = 1; i < m_CameraOrder.size(); ++i) {
        // Only a strictly smaller depth moves forward, so equal depths keep the order they signed
        // in: A, B, C with depths 1, 0, 1 become B, A, C.
        for (size_t j = i; j > 0 && m_CameraOrder[j]->m_Depth < m_CameraOrder[j - 1]->m_Depth; --j)
            std::swap(m_CameraOrder[j], m_CameraOrder[j - 1]);
    }
    // With no camera to clear the target, the sky still covers what was there before.
    if (m_CameraOrder.empty()) PaintSky(painter);
    for (Camera* camera : m_CameraOrder) DrawThrough(*camera, painter);
    // A snapshot, so an overlay may add or remove overlays while it draws.
    m_OverlaySnapshot.assign(m_Overlays.begin(), m_Overlays.end());
    for (RenderOverlay* overlay : m_OverlaySnapshot) {
        // Compares addresses only, as an overlay removed by an earlier one may already be
        // destroyed. One added meanwhile waits for the next frame.
        if (std::find(m_Overlays.begin(), m_Overlays.end(), overlay) != m_Overlays.end())
            overlay->DrawOverlay(painter);
    }
    m_Display->EndFrame();
}

}  // namespace keldra::engine
