#pragma once
// A camera: where the world is seen from and how it is projected onto the display. The camera
// looks along its transform's forward axis (+z unrotated), so a camera at z < 0 sees the x-y
// plane the game plays in. Screen pixels have their origin at the bottom-left; viewport
// coordinates run 0..1 over the screen; a point's z in screen or viewport terms is its
// distance in front of the camera along the view axis.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace keldra::engine {

class Scene;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a camera paints before the world.
enum class CameraClear {
    SKY,          // the render system's sky colour or gradient
    SOLID_COLOR,  // the camera's own background colour
    NOTHING,      // draw over what earlier cameras left
};
template <>
struct EnumNames<CameraClear> {
    static constexpr std::pair<const char*, CameraClear> VALUES[] = {
        {"SKY", CameraClear::SKY},
        {"SOLID_COLOR", CameraClear::SOLID_COLOR},
        {"NOTHING", CameraClear::NOTHING}};
};

// One camera's projection frozen for a frame: world points to pixels and back without
// touching the transform again.
struct CameraProjection {
    Vec3 position;
    Quat rotation;
    Quat inverseRotation;
    bool orthographic = false;
    float tanHalfFieldOfView = 0.577f;
    float orthographicSize = 5;
    float aspect = 9.0f / 16.0f;
    float width = 540, height = 960;  // target pixels
    float nearPlane = 0.3f, farPlane = 1000;

    Vec3 WorldToView(Vec3 world) const { return inverseRotation.Rotate(world - position); }
    Vec3 ViewToWorld(Vec3 view) const { return position + rotation.Rotate(view); }
    // x, y in viewport units, z the view depth.
    Vec3 ViewToViewport(Vec3 view) const;
    Vec3 ViewportToView(Vec3 viewport) const;
    // x, y in pixels (bottom-left), z the view depth.
    Vec3 WorldToScreen(Vec3 world) const {
        Vec3 viewport = ViewToViewport(WorldToView(world));
        return {viewport.x * width, viewport.y * height, viewport.z};
    }
    // How many pixels one world unit spans at this depth.
    float PixelsPerUnit(float depth) const;
    // The ray from the camera through a viewport point.
    Ray ViewportRay(Vec2 viewport) const;
};

class Camera : public Component {
public:
    static constexpr int DEFAULT_TARGET_WIDTH = 540;
    static constexpr int DEFAULT_TARGET_HEIGHT = 960;

    bool m_Orthographic = false;
    float m_FieldOfView = 60;      // degrees, vertical
    float m_OrthographicSize = 5;  // half the visible height in world units
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000;
    CameraClear m_ClearFlags = CameraClear::SOLID_COLOR;
    Color m_BackgroundColor{0.19f, 0.30f, 0.47f, 1};
    float m_Depth = 0;       // cameras draw in increasing depth
    int m_CullingMask = -1;  // layers drawn, one bit per layer

    // The camera tagged "MainCamera", or else the first active one; null without any.
    static Camera* Main(const Scene& scene);

    // The display size the camera projects onto; the render system keeps it current.
    void SetTargetSize(int width, int height);
    int PixelWidth() const { return m_TargetWidth; }
    int PixelHeight() const { return m_TargetHeight; }
    float Aspect() const { return static_cast<float>(m_TargetWidth) / static_cast<float>(m_TargetHeight); }
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((m_CullingMask >> layer) & 1) != 0;
    }

    CameraProjection Projection() const;

    Ray ScreenPointToRay(Vec2 pixels) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
    // `pixels.z` / `viewport.z` is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 pixels) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 pixels) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int m_TargetWidth = DEFAULT_TARGET_WIDTH;
    int m_TargetHeight = DEFAULT_TARGET_HEIGHT;
};

}  // namespace keldra::engine
