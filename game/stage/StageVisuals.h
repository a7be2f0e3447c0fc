#pragma once
// Presentation pieces of a stage that never touch play: the background and its colour per
// block of levels, the confetti of a cleared stage, a random pick among decorations and a
// bobbing decoration.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace keldra {

class Background : public engine::Component {
public:
    engine::Ref<engine::ShapeRenderer> m_Renderer;
    // Levels that share one background colour.
    int stageColorInterval = 6;

    void SetSkinMaterial(engine::MaterialPtr material);
    // The same with a material asset by name (content/materials/<name>.json); a name that does
    // not load is logged and changes nothing.
    void SetSkinMaterial(const std::string& materialName);
    // The colour of the current level's block of levels (the first block keeps the material's
    // own colour, and only the default theme is recoloured). Reseeds the shared generator.
    void SetRandomColor();
    void SetColor(engine::Color color);
};

class GameClearParticleEffect : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleBurst>> effects;
    float delaySecond = 0.3f;

    // Fires the emitters two at a time, `delaySecond` apart, each with the cracker sound; a
    // second call restarts the whole sequence.
    void Play();

private:
    std::vector<engine::TimerHandle> effectDelayDisposables;
};

class DisplaySelector : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> m_DisplayObjects;
    // Hides every candidate, then shows one drawn uniformly.
    void SelectRandom();
};

class UpDown : public engine::Component {
public:
    bool wide = false;
    float high = 1.2f;

    void Start() override;
    void Update() override;

private:
    engine::Vec3 defV;
};

void RegisterStageVisualComponents();

}  // namespace keldra

namespace keldra {

class Ball;

// The jumping ball that previews a newly won ball skin on the result screen.
class BallRecording : public engine::Component {
public:
    engine::Ref<Ball> ball;
    // Shows ball skin `index` on the preview; set when the preview starts, called by the result
    // screen. An index outside the ball skins does nothing.
    static inline std::function<void(int)> settingBallMovie;

    void Start() override;

private:
    void ShowSkin(int index);
    void StartJumping();
};

}  // namespace keldra

namespace keldra {

// Clears a bool of an animator each time the animator enters one of its states (a flag a
// state raises for itself, such as "play once").
class AnimationSetBool : public engine::Component {
public:
    engine::Ref<engine::Animator> m_Animator;
    std::string m_State;
    std::string m_boolName;

    void Update() override;

private:
    bool m_WasInState = false;
};

}  // namespace keldra

namespace keldra {

// Shows a UI fill amount (a boss's health) as a bar in the stage itself: the bar object is
// scaled along x from its left end to the fill, so the world camera draws it with the boss.
class WorldFillBar : public engine::Component {
public:
    engine::Ref<engine::Image> m_Source;
    engine::Ref<engine::GameObject> m_Bar;
    float m_Width = 1.8f;
    // The bar's height and the room kept above it, world units: a boss placed near the top of
    // its stage has its bar lowered just enough to stay in the main camera's view.
    float m_Height = 0.2f;
    float m_TopMargin = 0.1f;

    void LateUpdate() override;

private:
    void KeepInView();

    engine::Vec3 m_RestPosition;  // local, as the template placed it
    bool m_HasRestPosition = false;
};

}  // namespace keldra
