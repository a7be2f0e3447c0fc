/*
 * Converts points between world, view, viewport and pixel space, and builds picking rays. Camera
 * gathers its transform, lens settings and target size into a CameraProjection, which does the
 * perspective or orthographic arithmetic; world conversions build a new one on each call, while
 * screen-to-viewport scaling needs only the target size. Enabling and disabling a camera adds it
 * to and removes it from the render system.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace keldra::engine {

namespace {
// Keeps divisions finite for a point on the camera's own plane.
constexpr float MINIMUM_DEPTH = 1e-6f;

// Keeps the sign, so a point just behind the camera stays behind: -1e-9 becomes -1e-6, while
// exactly 0 becomes +1e-6.
float SafeDepth(float z) {
    if (std::fabs(z) >= MINIMUM_DEPTH) return z;
    return z < 0 ? -MINIMUM_DEPTH : MINIMUM_DEPTH;
}
}  // namespace

// The visible half-height grows with depth in perspective: at z = 10 and a tangent of 0.577 it is
// 5.77, so y = 5.77 maps to 1. Behind the camera it turns negative and mirrors x and y; the
// returned z stays negative to tell such points apart.
Vec3 CameraProjection::ViewToViewport(Vec3 view) const {
    float halfHeight = orthographic ? orthographicSize : SafeDepth(view.z) * tanHalfFieldOfView;
    float halfWidth = halfHeight * aspect;
    return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, view.z};
}

Vec3 CameraProjection::ViewportToView(Vec3 viewport) const {
    // Depth only multiplies here, so it needs no SafeDepth; in perspective, depth 0 gives the
    // camera's own position.
    float halfHeight = orthographic ? orthographicSize : viewport.z * tanHalfFieldOfView;
    float halfWidth = halfHeight * aspect;
    return {(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
}

float CameraProjection::PixelsPerUnit(float depth) const {
    float halfHeight = orthographic ? orthographicSize : SafeDepth(depth) * tanHalfFieldOfView;
    // An orthographic size of 5 on a 960-pixel height gives 480 / 5 = 96 pixels per unit. The
    // absolute value keeps the scale positive behind the camera.
    return height * 0.5f / std::fabs(halfHeight);
}

Ray CameraProjection::ViewportRay(Vec2 viewport) const {
    // Starts on the near plane, as nothing nearer is ever drawn.
    Vec3 nearPoint = ViewportToView({viewport.x, viewport.y, nearPlane});
    // The camera sits at the view-space origin, so in perspective the near point is itself the
    // direction; orthographic rays all run parallel along +z.
    Vec3 direction = orthographic ? Vec3{0, 0, 1} : nearPoint.Normalized();
    return Ray{ViewToWorld(nearPoint), rotation.Rotate(direction).Normalized()};
}

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (!camera->IsEnabled()) continue;
        // A tagged camera wins even when an untagged one came earlier in the list.
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

void Camera::SetTargetSize(int width, int height) {
    // A minimum of one pixel keeps Aspect() and the divisions by target size finite.
    m_TargetWidth = std::max(1, width);
    m_TargetHeight = std::max(1, height);
}

CameraProjection Camera::Projection() const {
    CameraProjection projection;
    const Transform& transform = GetTransform();
    projection.position = transform.Position();
    projection.rotation = transform.Rotation();
    projection.inverseRotation = projection.rotation.Inverse();
    projection.orthographic = m_Orthographic;
    // The limits keep the half-angle below 90 degrees, where the tangent blows up, and above 0,
    // where the view would have no height. The default 60 degrees gives tan(30°), about 0.577.
    projection.tanHalfFieldOfView = std::tan(Clamp(m_FieldOfView, 0.01f, 179.0f) * 0.5f * DEG_TO_RAD);
    projection.orthographicSize = std::max(1e-4f, m_OrthographicSize);
    projection.aspect = Aspect();
    projection.width = static_cast<float>(m_TargetWidth);
    projection.height = static_cast<float>(m_TargetHeight);
    projection.nearPlane = m_NearClipPlane;
    projection.farPlane = m_FarClipPlane;
    return projection;
}

Ray Camera::ScreenPointToRay(Vec2 pixels) const {
    return ViewportPointToRay(
        {pixels.x / static_cast<float>(m_TargetWidth), pixels.y / static_cast<float>(m_TargetHeight)});
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    return Projection().ViewportRay(viewport);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 pixels) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(pixels));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    CameraProjection projection = Projection();
    return projection.ViewToWorld(projection.ViewportToView(viewport));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return Projection().WorldToScreen(world);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    CameraProjection projection = Projection();
    return projection.ViewToViewport(projection.WorldToView(world));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 pixels) const {
    return {pixels.x / static_cast<float>(m_TargetWidth), pixels.y / static_cast<float>(m_TargetHeight),
            pixels.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * static_cast<float>(m_TargetWidth), viewport.y * static_cast<float>(m_TargetHeight),
            viewport.z};
}

void Camera::OnEnable() {
    // Without a render system, both this and OnDisable do nothing.
    if (RenderSystem* system = RenderSystem::Find(*this)) system->AddCamera(*this);
}

void Camera::OnDisable() {
    if (RenderSystem* system = GetRuntime().GetSystem<RenderSystem>()) system->RemoveCamera(*this);
}

}  // namespace keldra::engine
