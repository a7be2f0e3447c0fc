#pragma once
// The frame the game runs: every engine system, added in frame-phase order, in one place. The
// window, the headless run, the solution replay, the golden simulation test and the game's test
// fixtures all build their runtime with it, so what a test pins is what the player plays.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/InputSystem.h"  // InputSource, owned by the setup

namespace keldra::engine {
class AnimationSystem;
class AudioDevice;
class CanvasSystem;
class Display;
class InputSystem;
class PhoneServiceSystem;
class PhysicsWorld;
class RenderSystem;
class Runtime;
class TweenSystem;
}  // namespace keldra::engine

namespace keldra {

struct GameFrameSetup {
    std::unique_ptr<engine::InputSource> input;  // null: no input at all
    bool speakers = false;                       // false: silent audio that still keeps time
    engine::Display* display = nullptr;          // borrowed, outlives the runtime; null: nothing drawn
    engine::Vec2 screenSize{540, 960};           // the game's screen pixels
};

// The systems added, for whoever drives or feeds them; `render` is null without a display.
struct GameFrame {
    engine::InputSystem* input = nullptr;
    engine::PhoneServiceSystem* services = nullptr;
    engine::CanvasSystem* canvas = nullptr;
    engine::PhysicsWorld* physics = nullptr;
    engine::TweenSystem* tweens = nullptr;
    engine::AnimationSystem* animation = nullptr;
    engine::AudioDevice* audio = nullptr;
    engine::RenderSystem* render = nullptr;
};

// Adds the game's systems to a runtime that has none yet. The physics settings come from the
// runtime's content (physics.json, when there is one); a bad file is the only error.
engine::Result<GameFrame> AddGameFrame(engine::Runtime& runtime, GameFrameSetup setup);

}  // namespace keldra
