#include "app/GameHost.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PhoneServices.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/store/DataFolder.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "game/GameComponents.h"
#include "game/stage/AssetManager.h"
#include "game/stage/bench/StageBench.h"
#include "game/stage/bench/StageSolution.h"

namespace keldra::app {

using namespace keldra::engine;

Result<std::unique_ptr<GameHost>> GameHost::Create(const Options& options, HostSetup setup) {
    std::unique_ptr<GameHost> host(new GameHost());
    if (Status status = host->Build(options, std::move(setup)); !status) return status.GetError();
    return host;
}

GameHost::~GameHost() {
    if (m_Render != nullptr) m_Render->RemoveOverlay(*this);
}

Status GameHost::Build(const Options& options, HostSetup setup) {
    RegisterGameComponents();
    StageBench::s_RequestedLevel = options.stage;
    if (options.seed) SharedRandom().Seed(*options.seed);
    m_Runtime = std::make_unique<Runtime>();
    Runtime& runtime = *m_Runtime;

    m_DataFolder = ResolveDataFolder(options.dataDir);
    auto settings = SettingsStore::OpenFile(m_DataFolder / std::string(SETTINGS_FILE_NAME));
    if (!settings) return settings.GetError();
    runtime.SetSettings(std::move(settings.Value()));
    PhoneServices::Get().UseDesktopServices(m_DataFolder);

    // Added in frame-phase order: input first, then the UI's pointer events, physics in the
    // fixed step, tweens and animators after Update, sound, and drawing last.
    m_Input = &runtime.AddSystem(std::make_unique<InputSystem>(std::move(setup.input)));
    m_Canvas = &runtime.AddSystem(std::make_unique<CanvasSystem>());
    m_Canvas->SetInput(m_Input->GetInput());

    PhysicsSettings physics;
    std::filesystem::path physicsFile = runtime.ContentRoot() / "physics.json";
    if (std::filesystem::exists(physicsFile)) {
        auto loaded = PhysicsSettings::Load(physicsFile, "content/physics.json", runtime.Names());
        if (!loaded) return loaded.GetError();
        physics = std::move(loaded.Value());
    }
    m_Physics = &runtime.AddSystem(std::make_unique<PhysicsWorld>(std::move(physics)));
    runtime.AddSystem(std::make_unique<TweenSystem>(runtime));
    runtime.AddSystem(std::make_unique<AnimationSystem>(runtime));
    runtime.AddSystem(
        std::make_unique<AudioDevice>(runtime, setup.speakers ? AudioOutput::SPEAKERS : AudioOutput::SILENT));
    if (setup.display != nullptr) {
        m_Render = &runtime.AddSystem(std::make_unique<RenderSystem>(*setup.display, runtime.ContentRoot()));
        m_Render->AddOverlay(*this);
    }
    SetScreenSize(setup.screenSize);

    // Pointer events reach scene objects under the finger when no UI is hit: the collider at
    // the point where the camera's ray meets the stage plane (z = 0).
    m_Canvas->SetScenePicker([this](Vec2 screen) -> GameObject* {
        Camera* camera = Camera::Main(m_Runtime->GetScene());
        if (camera == nullptr) return nullptr;
        Ray ray = camera->ScreenPointToRay(screen);
        if (std::fabs(ray.direction.z) < 1e-6f) return nullptr;
        Vec3 onPlane = ray.GetPoint(-ray.origin.z / ray.direction.z);
        Collider2D* collider = m_Physics->OverlapPoint(onPlane.XY());
        return collider != nullptr ? &collider->GetGameObject() : nullptr;
    });

    if (Status status = runtime.LoadScene(options.scene); !status) return status;
    if (options.solution) return AttachSolution(options.stage);
    return {};
}

Status GameHost::AttachSolution(int level) {
    Scene& scene = m_Runtime->GetScene();
    StageBench* bench = scene.FindObjectOfType<StageBench>();
    AssetManager* assets = AssetManager::GetInstance();
    if (bench == nullptr || assets == nullptr) return Error{"--solution: the scene has no stage bench"};
    TemplatePtr stage = assets->GetStageTemplate(level - 1);
    if (!stage) return Error{"--solution: no stage for level " + std::to_string(level)};
    auto solution = m_Runtime->Templates().LoadAsset<StageSolution>("stages/solutions/" + stage->Name());
    if (!solution) return solution.GetError();
    auto& player = bench->GetGameObject().AddComponent<SolutionPlayer>();
    player.m_Solution = solution.Value();
    player.m_Bench = *bench;
    m_StageName = stage->Name();
    return {};
}

void GameHost::SetScreenSize(Vec2 pixels) {
    m_Canvas->SetScreenSize(pixels);
}

void GameHost::DrawOverlay(Painter& painter) {
    m_Canvas->DrawCanvases(painter);
}

}  // namespace keldra::app
