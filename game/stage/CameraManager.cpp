/*
 * Gives stage objects access to the camera through the StageCamera::find hook, and plays the clear
 * effect found under that camera at start.
 */
#include "game/stage/CameraManager.h"

#include "game/stage/StageObjectLinks.h"

namespace keldra {

void CameraManager::Awake() {
    Singleton<CameraManager>::Awake();
    // Balls and spiked balls test what this camera sees.
    StageCamera::find = [] {
        // Looked up on each call, so the hook yields null when no manager exists.
        CameraManager* manager = CameraManager::GetInstance();
        return manager != nullptr ? manager->MainCamera() : nullptr;
    };
}

void CameraManager::Start() {
    if (m_Camera)
        m_VfxGameClear = m_Camera->GetGameObject().GetComponentInChildren<GameClearParticleEffect>();
}

void CameraManager::PlayVfxGameClear() {
    if (m_VfxGameClear) m_VfxGameClear->Play();
}

}  // namespace keldra
