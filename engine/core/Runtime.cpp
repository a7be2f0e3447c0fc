#include "engine/core/Runtime.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace keldra::engine {

namespace {
constexpr int MAX_FIXED_STEPS_PER_FRAME = 10;

void LoadProjectNames(const std::filesystem::path& contentRoot, TagsAndLayers& names) {
    std::error_code missing;
    // A content folder without project settings uses the built-in names.
    if (!std::filesystem::exists(contentRoot / "project.json", missing)) return;
    auto project = ReadJsonFile(contentRoot / "project.json", "content/project.json");
    if (!project) {
        LogError(project.ErrorMessage(), "; using the built-in tags and layers");
        return;
    }
    if (Status status = names.Load(project->Root()); !status) LogError(status.ErrorMessage());
}
}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : m_ContentRoot(std::move(options.contentRoot)),
      m_Templates(std::make_unique<TemplateLibrary>(m_ContentRoot, m_Names)),
      m_Timers(std::make_unique<TimerQueue>()),
      m_Routines(std::make_unique<RoutineScheduler>()),
      m_Scene(std::make_unique<Scene>(*this, "Empty")) {
    LoadProjectNames(m_ContentRoot, m_Names);
    m_Timers->Bind(m_Time);
    m_Routines->Bind(m_Time);
}

Runtime::~Runtime() {
    for (auto& entry : m_Systems) entry.system->OnSceneUnloading(*m_Scene);
    m_Scene->DestroyAll();
    m_Routines->Clear();
    m_Timers->Clear();
    m_Scene.reset();
    // Systems last: components told them goodbye in OnDisable/OnDestroy.
    while (!m_Systems.empty()) m_Systems.pop_back();
}

void Runtime::NotifyQuit() {
    m_OnQuit.Raise();
    if (m_SavedState) m_SavedState->SaveNow();
}

void Runtime::NotifyBackground() {
    m_OnBackground.Raise();
    if (m_SavedState) m_SavedState->SaveNow();
}

void Runtime::ReplaceScene(std::string name) {
    for (auto& entry : m_Systems) entry.system->OnSceneUnloading(*m_Scene);
    m_Scene->DestroyAll();
    m_Scene = std::make_unique<Scene>(*this, std::move(name));
}

Status Runtime::LoadScene(std::string_view name) {
    auto loaded = m_Templates->Load("scenes/" + std::string(name));
    ReplaceScene(std::string(name));
    if (!loaded) {
        m_LastSceneLoadError = loaded.ErrorMessage();
        return loaded.GetError();
    }
    m_LastSceneLoadError.clear();
    InstantiateAll(*m_Scene, *loaded.Value());
    for (auto& entry : m_Systems) entry.system->OnSceneLoaded(*m_Scene);
    return {};
}

void Runtime::RunFixedSteps() {
    int step = 0;
    for (; step < MAX_FIXED_STEPS_PER_FRAME && m_Time.BeginFixedStep(); ++step) {
        m_Scene->RunPendingStarts();
        m_Scene->RunFixedUpdate();
        for (auto& entry : m_Systems) entry.system->FixedStep();
        m_Time.EndFixedStep();
    }
    if (step == MAX_FIXED_STEPS_PER_FRAME) m_Time.DropFixedBacklog();
}

void Runtime::Frame(double unscaledSeconds) {
    m_Time.BeginFrame(unscaledSeconds);
    // 1-2. Input, then pointer events to the UI, so a press is seen by game code this frame.
    for (auto& entry : m_Systems) entry.system->PollInput();
    for (auto& entry : m_Systems) entry.system->DeliverPointerEvents();
    // 3. Fixed steps from accumulated game time; each runs FixedUpdate, then physics.
    m_Scene->RunPendingStarts();
    RunFixedSteps();
    // 4. Update, then timers, delayed calls and routines, then tweens and animators.
    m_Scene->RunPendingStarts();
    m_Scene->RunUpdate();
    m_Timers->Run();
    m_Routines->Run();
    for (auto& entry : m_Systems) entry.system->Animate();
    // 5. LateUpdate.
    m_Scene->RunLateUpdate();
    // 6. Render: the world through the camera, then the UI on top.
    for (auto& entry : m_Systems) entry.system->Render();
    // 7. Deferred destroys, then a scene change asked for during the frame.
    m_Scene->FlushDestroys();
    if (!m_PendingSceneLoad.empty()) {
        std::string name = std::move(m_PendingSceneLoad);
        m_PendingSceneLoad.clear();
        if (Status status = LoadScene(name); !status) LogError(status.ErrorMessage());
    }
}

}  // namespace keldra::engine
