/*
 * Tests whether a world point falls inside a viewport rectangle of the stage camera, looked up
 * afresh each call.
 */
#include "game/stage/StageObjectLinks.h"

#include "engine/render/Camera.h"

namespace keldra {

bool StageCamera::Sees(engine::Vec3 worldPoint, const ViewportRect& rect) {
    const engine::Camera* camera = Get();
    if (camera == nullptr) return true;
    return rect.Contains(camera->WorldToViewportPoint(worldPoint).XY());
}

}  // namespace keldra
