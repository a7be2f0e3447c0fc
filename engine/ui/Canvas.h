#pragma once
// The root of a UI tree. Its rect covers the whole screen area; everything under it is laid
// out in canvas units of a 1080 x 1920 portrait reference.
//
// Scaling: scale = min(screenWidth / 1080, screenHeight / 1920) pixels per canvas unit, so the
// whole reference always fits and the canvas grows along the other axis when the screen's
// aspect differs. The screen is the game's 9:16 letterboxed area, so the fit is normally exact
// and the canvas is exactly 1080 x 1920. Canvas units and screen pixels share the origin
// (bottom-left) and the y direction.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace keldra::engine {

class RectTransform;

enum class CanvasRenderMode {
    SCREEN_OVERLAY,  // drawn over everything
    CAMERA,          // placed for a UI camera at m_PlaneDistance; drawn the same way
};

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::pair<const char*, CanvasRenderMode> VALUES[] = {
        {"SCREEN_OVERLAY", CanvasRenderMode::SCREEN_OVERLAY}, {"CAMERA", CanvasRenderMode::CAMERA}};
};

class Canvas final : public Component {
public:
    static constexpr Vec2 REFERENCE_RESOLUTION{1080, 1920};

    CanvasRenderMode m_RenderMode = CanvasRenderMode::SCREEN_OVERLAY;
    // Canvases draw in increasing order: a higher one is on top and is hit first.
    int m_SortOrder = 0;
    // Metres in front of the UI camera (camera mode), for effects placed in the world at the UI.
    float m_PlaneDistance = 10;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit.
    float Scale() const { return m_Scale; }
    Vec2 ScreenSize() const { return m_ScreenSize; }
    Vec2 CanvasSize() const { return m_ScreenSize / m_Scale; }
    // The canvas system keeps this at the painter's (or the configured) screen size.
    void SetScreenSize(Vec2 pixels);

    // A world point seen through a UI camera becomes a canvas point through its screen point.
    Vec2 CanvasPointFromScreen(Vec2 screenPixels) const { return screenPixels / m_Scale; }
    Vec2 ScreenPointFromCanvas(Vec2 canvasPoint) const { return canvasPoint * m_Scale; }

    RectTransform& Root();
    // Not inside another canvas' tree (a nested canvas is an ordinary part of its parent's).
    bool IsRootCanvas() const;

private:
    Vec2 m_ScreenSize = REFERENCE_RESOLUTION;
    float m_Scale = 1;
    bool m_Registered = false;
};

}  // namespace keldra::engine
