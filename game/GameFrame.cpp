#include "game/GameFrame.h"

#include <cmath>
#include <filesystem>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PhoneServiceSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasSystem.h"

namespace keldra {

using namespace keldra::engine;

namespace {
Result<PhysicsSettings> LoadPhysicsSettings(Runtime& runtime) {
    std::filesystem::path file = runtime.ContentRoot() / "physics.json";
    if (!std::filesystem::exists(file)) return PhysicsSettings{};
    return PhysicsSettings::Load(file, "content/physics.json", runtime.Names());
}

// Pointer events reach scene objects under the finger when no UI is hit: the collider at the
// point where the camera's ray meets the stage plane (z = 0).
void PickSceneObjects(Runtime& runtime, CanvasSystem& canvas, PhysicsWorld& physics) {
    canvas.SetScenePicker([&runtime, &physics](Vec2 screen) -> GameObject* {
        Camera* camera = Camera::Main(runtime.GetScene());
        if (camera == nullptr) return nullptr;
        Ray ray = camera->ScreenPointToRay(screen);
        if (std::fabs(ray.direction.z) < 1e-6f) return nullptr;
        Vec3 onPlane = ray.GetPoint(-ray.origin.z / ray.direction.z);
        Collider2D* collider = physics.OverlapPoint(onPlane.XY());
        return collider != nullptr ? &collider->GetGameObject() : nullptr;
    });
}
}  // namespace

Result<GameFrame> AddGameFrame(Runtime& runtime, GameFrameSetup setup) {
    auto physics = LoadPhysicsSettings(runtime);
    if (!physics) return physics.GetError();

    // Runtime::Frame runs each phase over the systems in the order they are added here: input
    // first, then the phone services' answers (so game code sees them at one fixed point, before
    // anything of its own runs), then the UI's pointer events, physics in the fixed step, tweens before
    // animators after Update, sound, and drawing last.
    GameFrame frame;
    frame.input = &runtime.AddSystem(std::make_unique<InputSystem>(std::move(setup.input)));
    frame.services = &runtime.AddSystem(std::make_unique<PhoneServiceSystem>(runtime));
    frame.canvas = &runtime.AddSystem(std::make_unique<CanvasSystem>());
    frame.canvas->SetInput(frame.input->GetInput());
    frame.canvas->SetScreenSize(setup.screenSize);
    frame.physics = &runtime.AddSystem(std::make_unique<PhysicsWorld>(std::move(physics.Value())));
    frame.tweens = &runtime.AddSystem(std::make_unique<TweenSystem>(runtime));
    frame.animation = &runtime.AddSystem(std::make_unique<AnimationSystem>(runtime));
    frame.audio = &runtime.AddSystem(
        std::make_unique<AudioDevice>(runtime, setup.speakers ? AudioOutput::SPEAKERS : AudioOutput::SILENT));
    if (setup.display != nullptr)
        frame.render =
            &runtime.AddSystem(std::make_unique<RenderSystem>(*setup.display, runtime.ContentRoot()));
    PickSceneObjects(runtime, *frame.canvas, *frame.physics);
    return frame;
}

}  // namespace keldra
