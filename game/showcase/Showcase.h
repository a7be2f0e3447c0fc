#pragma once
// The small pieces of glue the engine showcase scene (content/scenes/Showcase.json) needs: it
// shows every engine backend at work until the game's own start-up takes over the main scene.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace keldra {

// Gives its body a starting velocity (bodies have none in content).
class ShowcaseLauncher : public engine::Component {
public:
    engine::Vec2 m_Velocity;
    void Start() override;
};

// A button that counts its presses on a label and plays a sound for each.
class ShowcaseCounter : public engine::Component {
public:
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Text> m_Label;
    engine::Ref<engine::AudioSource> m_Sound;
    int Presses() const { return m_Presses; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Pressed();
    int m_Presses = 0;
    engine::ListenerId m_Listener = 0;
};

// Glides its object between two points for ever, turning as it goes.
class ShowcaseGlider : public engine::Component {
public:
    engine::Vec3 m_Offset{2, 0, 0};
    float m_Duration = 1.5f;
    void Start() override;
};

void RegisterShowcaseComponents();

}  // namespace keldra
