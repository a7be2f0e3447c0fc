// GCC 12 at -O3 reports a false -Wrestrict inside std::string when it inlines the list codec's
// error-location text (std::vector<Vec2> fields); the code is correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "engine/render/RenderComponents.h"

#include "engine/core/Registry.h"

namespace keldra::engine {

namespace {
// Every shape renderer shares these fields.
template <class T>
ComponentTypeBuilder<T> RegisterShape(ComponentRegistry& registry, std::string name) {
    // T must derive from ShapeRenderer, since the two shared fields are given as pointers to that
    // class's members. They are added before the fields of the concrete shape.
    auto builder = registry.Register<T>(std::move(name));
    builder.Field("m_SortingOrder", &ShapeRenderer::m_SortingOrder)
        .Field("m_Material", &ShapeRenderer::m_Material);
    // Handing back the builder lets the caller chain the shape's own fields onto the same
    // registration.
    return builder;
}
}  // namespace

void RegisterRenderComponents() {
    // All types go into the one global registry, so no registry is passed in and the effect
    // outlasts this call. Each name string is what content uses for a field, so renaming a member
    // in C++ need not change its string, while changing the string breaks content that uses the
    // old one.
    ComponentRegistry& registry = ComponentRegistry::Global();
    // Cameras have no sorting order: RenderSystem draws them by m_Depth, lowest first.
    // m_ClearFlags decides what happens to the target before a camera draws, and m_BackgroundColor
    // matters there only for SOLID_COLOR.
    registry.Register<Camera>("Camera")
        .Field("m_Orthographic", &Camera::m_Orthographic)
        .Field("m_FieldOfView", &Camera::m_FieldOfView)
        .Field("m_OrthographicSize", &Camera::m_OrthographicSize)
        .Field("m_NearClipPlane", &Camera::m_NearClipPlane)
        .Field("m_FarClipPlane", &Camera::m_FarClipPlane)
        .Field("m_ClearFlags", &Camera::m_ClearFlags)
        .Field("m_BackgroundColor", &Camera::m_BackgroundColor)
        .Field("m_Depth", &Camera::m_Depth)
        .Field("m_CullingMask", &Camera::m_CullingMask);

    RegisterShape<BoxRenderer>(registry, "BoxRenderer").Field("m_Size", &BoxRenderer::m_Size);
    RegisterShape<CircleRenderer>(registry, "CircleRenderer")
        .Field("m_Radius", &CircleRenderer::m_Radius)
        .Field("m_Segments", &CircleRenderer::m_Segments);
    RegisterShape<CapsuleRenderer>(registry, "CapsuleRenderer")
        .Field("m_Size", &CapsuleRenderer::m_Size)
        .Field("m_Segments", &CapsuleRenderer::m_Segments);
    // The points are a list of vectors, so this field goes through the list codec, unlike the
    // single values of the other shapes.
    RegisterShape<PolygonRenderer>(registry, "PolygonRenderer").Field("m_Points", &PolygonRenderer::m_Points);
    RegisterShape<StarRenderer>(registry, "StarRenderer")
        .Field("m_PointCount", &StarRenderer::m_PointCount)
        .Field("m_InnerRadius", &StarRenderer::m_InnerRadius)
        .Field("m_OuterRadius", &StarRenderer::m_OuterRadius);
    RegisterShape<MeshRenderer>(registry, "MeshRenderer")
        .Field("m_Mesh", &MeshRenderer::m_Mesh)
        .Field("m_Size", &MeshRenderer::m_Size)
        .Field("m_Segments", &MeshRenderer::m_Segments);

    // Registered directly and not through RegisterShape, so its sorting order has to be listed
    // here by hand. It has a colour of its own where the shapes have a material.
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Field("m_SortingOrder", &SpriteRenderer::m_SortingOrder)
        .Field("m_Source", &SpriteRenderer::m_Source)
        .Field("m_Sprite", &SpriteRenderer::m_Sprite)
        .Field("m_Procedural", &SpriteRenderer::m_Procedural)
        .Field("m_ProceduralPixels", &SpriteRenderer::m_ProceduralPixels)
        .Field("m_CornerRadius", &SpriteRenderer::m_CornerRadius)
        .Field("m_GradientTop", &SpriteRenderer::m_GradientTop)
        .Field("m_GradientBottom", &SpriteRenderer::m_GradientBottom)
        .Field("m_Color", &SpriteRenderer::m_Color)
        .Field("m_Size", &SpriteRenderer::m_Size)
        .Field("m_PixelsPerUnit", &SpriteRenderer::m_PixelsPerUnit)
        .Field("m_FlipX", &SpriteRenderer::m_FlipX)
        .Field("m_FlipY", &SpriteRenderer::m_FlipY)
        .Field("m_Lit", &SpriteRenderer::m_Lit);

    // Like sprites, text takes no part in RegisterShape and lists its own sorting order and
    // colour.
    registry.Register<TextMesh>("TextMesh")
        .Field("m_SortingOrder", &TextMesh::m_SortingOrder)
        .Field("m_Text", &TextMesh::m_Text)
        .Field("m_FontSize", &TextMesh::m_FontSize)
        .Field("m_Color", &TextMesh::m_Color)
        .Field("m_Bold", &TextMesh::m_Bold)
        .Field("m_OutlineWidth", &TextMesh::m_OutlineWidth)
        .Field("m_OutlineColor", &TextMesh::m_OutlineColor)
        .Field("m_Alignment", &TextMesh::m_Alignment);

    // Values are registered as they are, without limits; Play applies those when a burst starts,
    // for example cutting an m_Count of 5000 to 2000. The live particles and the generator are not
    // listed, so content describes a burst and not its progress. m_Look uses the names from
    // EnumNames<ParticleLook>. Play and Stop are registered as methods, which makes them reachable
    // by name as well as from C++.
    registry.Register<ParticleBurst>("ParticleBurst")
        .Field("m_SortingOrder", &ParticleBurst::m_SortingOrder)
        .Field("m_Count", &ParticleBurst::m_Count)
        .Field("m_Direction", &ParticleBurst::m_Direction)
        .Field("m_ConeAngle", &ParticleBurst::m_ConeAngle)
        .Field("m_Speed", &ParticleBurst::m_Speed)
        .Field("m_Gravity", &ParticleBurst::m_Gravity)
        .Field("m_Lifetime", &ParticleBurst::m_Lifetime)
        .Field("m_StartColor", &ParticleBurst::m_StartColor)
        .Field("m_EndColor", &ParticleBurst::m_EndColor)
        .Field("m_StartSize", &ParticleBurst::m_StartSize)
        .Field("m_EndSize", &ParticleBurst::m_EndSize)
        .Field("m_Look", &ParticleBurst::m_Look)
        .Field("m_PlayOnAwake", &ParticleBurst::m_PlayOnAwake)
        .Field("m_Seed", &ParticleBurst::m_Seed)
        .Method("Play", &ParticleBurst::Play)
        .Method("Stop", &ParticleBurst::Stop);
}

}  // namespace keldra::engine
