#pragma once
// The entry object of the main scene. When the scene has loaded it attaches the run-time managers
// to its own object and starts them in an order that matters (each step reads what the one before
// set up), then drives the screens once per frame. The scene itself carries the managers whose
// references are set there: AssetManager, AudioSystem, CameraManager, UiManager (and the garden's
// manager), the ball parent and the background.
#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"

namespace keldra {

class GameManager : public engine::Component {
public:
    // Seconds from start-up to the vibration and button sound that mark the game's start.
    static constexpr float START_SIGNAL_DELAY = 0.5f;
    static constexpr int TARGET_FRAME_RATE = 60;

    // The scene's background object, handed to the skins so the theme colours it.
    engine::Ref<engine::GameObject> m_Background;

    void Start() override;
    void Update() override;

private:
    void AttachManagers();
    void StartServices();
    void OnApplicationQuit();

    engine::TimerHandle m_StartSignal;
};

}  // namespace keldra
