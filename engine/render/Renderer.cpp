/*
 * Finds the material a shape is painted with, lights flat shapes in one toon colour and passes
 * their geometry on to the frame's draw list. A material is resolved on first need and then kept,
 * either shared with other renderers or as this renderer's own copy. DrawFlat works out the
 * colour, calls BeginShape for placement and texture, adds the points, and ends with Finish, which
 * also takes the depth and sorting order.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace keldra::engine {

namespace {
// Faces lit beyond this (cosine to the light) show the highlight colour; a narrow soft band
// keeps the step between highlight and shadow from aliasing.
constexpr float TOON_THRESHOLD = 0.15f;
constexpr float TOON_SOFTNESS = 0.1f;

// Made on first use and shared by each renderer that falls back to it, so a change made through
// GetSharedMaterial shows on them all.
MaterialPtr& DefaultMaterial() {
    static MaterialPtr material = std::make_shared<Material>("default");
    return material;
}
}  // namespace

void Renderer::OnEnable() {
    if (RenderSystem* system = RenderSystem::Find(*this)) system->AddRenderer(*this);
}

void Renderer::OnDisable() {
    // Asks the runtime directly, not through Find, so disabling without a render system logs
    // nothing.
    if (RenderSystem* system = GetRuntime().GetSystem<RenderSystem>()) system->RemoveRenderer(*this);
}

// Measures the object's origin, not its nearest point, so a large shape sorts by where its pivot
// lies.
float Renderer::ViewDepth(const RenderContext& context) const {
    return context.projection.WorldToView(GetTransform().Position()).z;
}

Color ToonShade(const Material& material, const AmbientLight& light, Vec3 worldNormal) {
    const Color base = material.GetColor(Material::COLOR);
    const Color highlight = material.GetColor(Material::HIGHLIGHT_COLOR, Material::DEFAULT_HIGHLIGHT);
    const Color shadow = material.GetColor(Material::SHADOW_COLOR, Material::DEFAULT_SHADOW);
    // The light direction is the way light travels; negated, it points back at the light, and unit
    // lengths make the dot product a cosine.
    const float lit = Vec3::Dot(worldNormal.Normalized(), -light.lightDirection.Normalized());
    // The band is centred on the threshold: a cosine of 0.10 gives 0 (shadow), 0.15 gives 0.5, and
    // 0.20 gives 1 (highlight).
    const Color shade =
        Color::Lerp(shadow, highlight, Clamp01((lit - TOON_THRESHOLD) / TOON_SOFTNESS + 0.5f));
    const Color tint = light.Tint();
    return {base.r * shade.r * tint.r, base.g * shade.g * tint.g, base.b * shade.b * tint.b, base.a};
}

// An inline material wins over a named one. The result is cached, so a failed load is logged once
// and later edits to m_Material have no effect here.
const MaterialPtr& ShapeRenderer::ResolvedMaterial() {
    if (m_Resolved != nullptr) return m_Resolved;
    if (m_Material.inlineMaterial != nullptr) {
        m_Resolved = m_Material.inlineMaterial;
    } else if (!m_Material.name.empty()) {
        if (RenderSystem* system = GetRuntime().GetSystem<RenderSystem>()) {
            auto loaded = system->Materials().Load(m_Material.name);
            if (loaded) {
                m_Resolved = loaded.Value();
            } else {
                LogError(GetGameObject().Name(), ": ", loaded.ErrorMessage(),
                         "; drawing with the default material");
            }
        }
    }
    if (m_Resolved == nullptr) m_Resolved = DefaultMaterial();
    return m_Resolved;
}

Material& ShapeRenderer::GetMaterial() {
    if (!m_OwnsMaterial) {
        m_Resolved = std::make_shared<Material>(*ResolvedMaterial());
        m_OwnsMaterial = true;
    }
    return *m_Resolved;
}

Material& ShapeRenderer::GetSharedMaterial() {
    return *ResolvedMaterial();
}

void ShapeRenderer::SetSharedMaterial(MaterialPtr material) {
    m_Resolved = material != nullptr ? std::move(material) : DefaultMaterial();
    // Clearing the flag makes the next GetMaterial copy the new material instead of handing out
    // the shared one.
    m_OwnsMaterial = false;
}

void ShapeRenderer::BeginShape(RenderContext& context) {
    Material& material = *ResolvedMaterial();
    const Texture* texture =
        material.ResolveTexture(Material::MAIN_TEXTURE, context.painter, context.system.ContentRoot());
    context.shapes.Begin(GetTransform().LocalToWorld(), texture,
                         TextureMapping{material.GetTextureScale(Material::MAIN_TEXTURE),
                                        material.GetTextureOffset(Material::MAIN_TEXTURE)});
}

void ShapeRenderer::DrawFlat(RenderContext& context, std::span<const Vec2> outline,
                             std::span<const int> triangles) {
    if (outline.size() < 3) return;
    Vec2 low = outline[0], high = outline[0];
    for (Vec2 point : outline) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    // The floor avoids dividing by zero when the outline has no width or height.
    const Vec2 extent{std::max(high.x - low.x, 1e-6f), std::max(high.y - low.y, 1e-6f)};
    m_FlatPoints.clear();
    m_FlatUv.clear();
    for (Vec2 point : outline) {
        m_FlatPoints.push_back({point, 0});
        m_FlatUv.push_back({(point.x - low.x) / extent.x, (point.y - low.y) / extent.y});
    }
    // A flat shape is lit as the side that faces the camera, whichever way it is turned.
    const Transform& transform = GetTransform();
    Vec3 normal = transform.Rotation().Rotate({0, 0, -1});
    const Vec3 toShape = context.projection.orthographic ? context.projection.rotation.Rotate({0, 0, 1})
                                                         : transform.Position() - context.projection.position;
    if (Vec3::Dot(normal, toShape) > 0) normal = -normal;
    const Color color = ToonShade(*ResolvedMaterial(), context.light, normal);
    // Leaves before BeginShape, so no shape is begun without its Finish.
    if (color.a <= 0) return;
    BeginShape(context);
    if (triangles.empty()) {
        context.shapes.AddPolygon(m_FlatPoints, m_FlatUv, color);
    } else {
        context.shapes.AddTriangles(m_FlatPoints, m_FlatUv, triangles, color);
    }
    context.shapes.Finish(context.projection, context.drawList, ViewDepth(context), m_SortingOrder);
}

}  // namespace keldra::engine
