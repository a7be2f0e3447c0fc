#pragma once
// The stage camera and the level-clear confetti under it.
#include "engine/render/Camera.h"
#include "game/core/Singleton.h"
#include "game/stage/StageVisuals.h"

namespace keldra {

class CameraManager : public Singleton<CameraManager> {
public:
    engine::Ref<engine::Camera> m_Camera;

    engine::Camera* MainCamera() const { return m_Camera.Get(); }
    void PlayVfxGameClear();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<GameClearParticleEffect> m_VfxGameClear;
};

}  // namespace keldra
