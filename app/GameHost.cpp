/*
 * Builds one game instance from the command line and a front end's setup, and draws its canvases
 * over the rendered scene. Create makes the host and Build brings it up in a fixed order: content
 * root, runtime, settings store, phone services, game frame, then the start scene. The first step
 * that fails ends the build, and its error goes back to the caller. The input, canvas and render
 * pointers come from the game frame, so they are filled only once that frame exists.
 */
#include "app/GameHost.h"

#include "engine/core/ContentRoot.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DeploymentSettings.h"
#include "engine/platform/PhoneServiceSystem.h"
#include "engine/platform/PhoneServices.h"
#include "engine/platform/Random.h"
#include "engine/store/DataFolder.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CanvasSystem.h"
#include "game/GameComponents.h"
#include "game/GameFrame.h"
#include "game/stage/AssetManager.h"
#include "game/stage/bench/StageBench.h"
#include "game/stage/bench/StageSolution.h"

namespace keldra::app {

using namespace keldra::engine;

Result<std::unique_ptr<GameHost>> GameHost::Create(const Options& options, HostSetup setup) {
    // The constructor is private and std::make_unique cannot call it, hence the plain new. A
    // failed Build destroys the half-built host here, so the destructor has to cope with a null
    // m_Render.
    std::unique_ptr<GameHost> host(new GameHost());
    if (Status status = host->Build(options, std::move(setup)); !status) return status.GetError();
    return host;
}

GameHost::~GameHost() {
    // This body runs before m_Runtime is destroyed, so the overlay is withdrawn while the runtime
    // still exists.
    if (m_Render != nullptr) m_Render->RemoveOverlay(*this);
}

Status GameHost::Build(const Options& options, HostSetup setup) {
    RegisterGameComponents();
    // Written on every build, as 0 without --stage, so a level asked for by an earlier host in the
    // same process does not linger.
    StageBench::s_RequestedLevel = options.stage;
    // Tests for presence, not for a non-zero value, so --seed 0 seeds too.
    if (options.seed) SharedRandom().Seed(*options.seed);
    if (setup.contentRoot.empty()) {
        auto contentRoot = ResolveContentRoot(options.contentDir);
        if (!contentRoot) return contentRoot.GetError();
        setup.contentRoot = std::move(contentRoot.Value());
    }
    m_Runtime = std::make_unique<Runtime>(RuntimeOptions{setup.contentRoot});
    Runtime& runtime = *m_Runtime;

    m_DataFolder = ResolveDataFolder(options.dataDir);
    // A data folder the game may not write (read-only media, wrong owner) still lets it start;
    // the store says once that progress will not be saved.
    SetSettings(runtime, SettingsStore::OpenFileOrInMemory(m_DataFolder / std::string(SETTINGS_FILE_NAME)));
    if (Status status = InstallPhoneServices(options); !status) return status;

    GameFrameSetup frameSetup;
    frameSetup.input = std::move(setup.input);
    frameSetup.speakers = setup.speakers;
    frameSetup.display = setup.display;
    frameSetup.screenSize = setup.screenSize;
    auto frame = AddGameFrame(runtime, std::move(frameSetup));
    if (!frame) return frame.GetError();
    m_Input = frame->input;
    m_Canvas = frame->canvas;
    m_Render = frame->render;
    if (m_Render != nullptr) m_Render->AddOverlay(*this);
    if (options.debugTools) {
        frame->services->AddTemplateToEveryScene("prefabs/services/DebugTools");
        frame->services->AddTemplateToEveryScene("prefabs/services/CaptureFinger");
    }

    if (Status status = runtime.LoadScene(options.scene); !status) return status;
    // AttachSolution searches the loaded scene for the bench, so it has to follow LoadScene.
    if (options.solution) return AttachSolution(options.stage);
    return {};
}

Status GameHost::AttachSolution(int level) {
    Scene& scene = m_Runtime->GetScene();
    StageBench* bench = scene.FindObjectOfType<StageBench>();
    AssetManager* assets = AssetManager::GetInstance();
    if (bench == nullptr || assets == nullptr) return Error{"--solution: the scene has no stage bench"};
    // Levels count from 1 and templates from 0: --stage 3 fetches template 2.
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

// --ads wins over the environment variable, even when its text is empty; with neither, the default
// advert settings stand. Adverts and deployment are both read before PhoneServices is changed, so
// a failure here leaves the process-wide services as they were.
Status GameHost::InstallPhoneServices(const Options& options) {
    std::optional<std::string> adText = options.ads;
    const char* adSource = "--ads";
    if (!adText) {
        adText = ReadProcessEnvironment(ADS_SETTINGS_VARIABLE);
        adSource = ADS_SETTINGS_VARIABLE;
    }
    SimulatedAdSettings adverts;
    if (adText) {
        auto parsed = SimulatedAdSettings::Parse(*adText, adSource);
        if (!parsed) return parsed.GetError();
        adverts = parsed.Value();
    }
    auto deployment = LoadDeploymentSettings(m_DataFolder);
    if (!deployment) return deployment.GetError();
    PhoneServices::Get().UseDesktopServices(m_DataFolder, adverts);
    PhoneServices::Get().SetDeployment(std::move(deployment.Value()));
    return {};
}

void GameHost::SetScreenSize(Vec2 pixels) {
    m_Canvas->SetScreenSize(pixels);
}

void GameHost::DrawOverlay(Painter& painter) {
    m_Canvas->DrawCanvases(painter);
}

}  // namespace keldra::app
