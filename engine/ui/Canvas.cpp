/*
 * Fits the canvas to the screen and registers it with the CanvasSystem while enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace keldra::engine {

namespace {
bool g_WarnedNoSystem = false;
}  // namespace

void Canvas::Awake() {
    RectTransform::Require(GetGameObject()).m_Canvas = this;
    // Works out m_Scale from the size already stored.
    SetScreenSize(m_ScreenSize);
}

void Canvas::OnEnable() {
    CanvasSystem* system = GetRuntime().GetSystem<CanvasSystem>();
    if (system == nullptr) {
        if (!g_WarnedNoSystem) {
            LogWarning("Canvas '", GetGameObject().Name(),
                       "': the runtime has no CanvasSystem, so no canvas is drawn or gets pointer events");
            // Shared by all canvases, so only the first one without a system logs.
            g_WarnedNoSystem = true;
        }
        return;
    }
    system->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (CanvasSystem* system = GetRuntime().GetSystem<CanvasSystem>()) system->RemoveCanvas(*this);
}

void Canvas::SetScreenSize(Vec2 pixels) {
    // A window minimised to nothing must not make the canvas infinite.
    m_ScreenSize = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
    // A 1080 x 2400 screen gives min(1, 1.25) = 1 and a canvas of 1080 x 2400; 540 x 960 gives 0.5
    // and 1080 x 1920.
    m_Scale = std::min(m_ScreenSize.x / REFERENCE_RESOLUTION.x, m_ScreenSize.y / REFERENCE_RESOLUTION.y);
}

RectTransform& Canvas::Root() {
    return RectTransform::Require(GetGameObject());
}

bool Canvas::IsRootCanvas() const {
    // The search starts at the parent so that this canvas does not find itself.
    const GameObject* parent = GetGameObject().ParentObject();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

}  // namespace keldra::engine
