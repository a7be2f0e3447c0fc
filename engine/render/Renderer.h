#pragma once
// The base of everything drawn in the world. A renderer signs in with the render system while
// it is enabled; each frame, for each camera that sees its layer, it adds itself to the draw
// list, which sorts back to front. `m_SortingOrder` lifts a renderer above every lower order
// whatever its depth.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeBuilder.h"

namespace keldra::engine {

class Renderer : public Component {
public:
    int m_SortingOrder = 0;

    virtual void Draw(RenderContext& context) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The depth the draw list sorts this renderer by: its position along the camera's view.
    float ViewDepth(const RenderContext& context) const;
};

// The toon look: the face's light picks between the shadow and highlight colours, which tint
// the base colour, and the ambient light tints the result.
Color ToonShade(const Material& material, const AmbientLight& light, Vec3 worldNormal);

// A renderer painted with a material.
class ShapeRenderer : public Renderer {
public:
    MaterialField m_Material;

    // This renderer's own material: copied from the shared one the first time it is asked
    // for, so changing it changes only this renderer.
    Material& GetMaterial();
    // The material as shared with every other renderer using it.
    Material& GetSharedMaterial();
    void SetSharedMaterial(MaterialPtr material);
    bool HasOwnMaterial() const { return m_OwnsMaterial; }

protected:
    // A flat shape in the object's x-y plane: `outline` points, triangles by index (empty to
    // fan a convex outline), shaded as a face turned to the camera.
    void DrawFlat(RenderContext& context, std::span<const Vec2> outline, std::span<const int> triangles);
    // Begins a shape with this renderer's placement, main texture and its tiling.
    void BeginShape(RenderContext& context);
    const MaterialPtr& ResolvedMaterial();

private:
    MaterialPtr m_Resolved;
    bool m_OwnsMaterial = false;
    std::vector<Vec3> m_FlatPoints;
    std::vector<Vec2> m_FlatUv;
};

}  // namespace keldra::engine
