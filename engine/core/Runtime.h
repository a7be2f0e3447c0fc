#pragma once
// The runtime: one scene at a time, the clocks, timers and routines, and the engine systems
// (physics, UI, tweens, rendering...) that take part in each frame. Frame() is the whole frame
// order in one place.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ContentRoot.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/core/SavedState.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Time.h"

namespace keldra::engine {

class Runtime;
class TemplateLibrary;

// A part of the engine that takes part in the frame. Every hook is optional; systems run
// each phase in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}
    virtual void DeliverPointerEvents() {}
    // After every component's FixedUpdate of one fixed step (physics steps here).
    virtual void FixedStep() {}
    // After Update, timers and routines (tweens and animators run here).
    virtual void Animate() {}
    virtual void Render() {}
    // The scene is about to be torn down / a new one has been built.
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}
};

struct RuntimeOptions {
    std::filesystem::path contentRoot = DefaultContentRoot();
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Time& GetTime() { return m_Time; }
    const Time& GetTime() const { return m_Time; }
    Scene& GetScene() { return *m_Scene; }
    TimerQueue& Timers() { return *m_Timers; }
    RoutineScheduler& Routines() { return *m_Routines; }
    TemplateLibrary& Templates() { return *m_Templates; }
    TagsAndLayers& Names() { return m_Names; }
    const std::filesystem::path& ContentRoot() const { return m_ContentRoot; }

    // Written at quit and background, after their listeners ran: the stored settings, which
    // engine/store's SettingsOf puts here (in memory until the app gives them a file).
    SavedState* GetSavedState() { return m_SavedState.get(); }
    void SetSavedState(std::unique_ptr<SavedState> state) { m_SavedState = std::move(state); }

    template <class S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& result = *system;
        m_Systems.push_back({std::type_index(typeid(S)), std::move(system)});
        return result;
    }
    template <class S>
    S* GetSystem() const {
        for (const auto& entry : m_Systems) {
            if (entry.type == std::type_index(typeid(S))) return static_cast<S*>(entry.system.get());
        }
        return nullptr;
    }

    // Tears the current scene down and builds content/scenes/<name>.json now. On an error the
    // old scene is already gone and an empty one stands in its place.
    Status LoadScene(std::string_view name);
    // The same at the end of the current frame (what game code calls). Class-wide statics
    // are untouched by a reload.
    void RequestSceneLoad(std::string name) { m_PendingSceneLoad = std::move(name); }
    const std::string& LastSceneLoadError() const { return m_LastSceneLoadError; }

    // One frame of `unscaledSeconds` of real time.
    void Frame(double unscaledSeconds);

    // True the first time a topic is asked about in this runtime: a warning about something
    // missing is given once per runtime (and so once per test), not once per frame or per object.
    bool FirstReportOf(std::string_view topic) { return m_ReportedTopics.emplace(topic).second; }

    void RequestQuit() { m_QuitRequested = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    // The app is closing / going to the background: listeners run, then every stored setting
    // is flushed and written before these return, since a phone may end the process next.
    void NotifyQuit();
    void NotifyBackground();
    Event<> m_OnQuit;
    Event<> m_OnBackground;

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    void RunFixedSteps();
    void ReplaceScene(std::string name);

    std::filesystem::path m_ContentRoot;
    Time m_Time;
    TagsAndLayers m_Names;
    std::unique_ptr<TemplateLibrary> m_Templates;
    // Before the scene, so that it outlives what components write in OnDestroy.
    std::unique_ptr<SavedState> m_SavedState;
    std::unique_ptr<TimerQueue> m_Timers;
    std::unique_ptr<RoutineScheduler> m_Routines;
    std::vector<SystemEntry> m_Systems;
    std::unique_ptr<Scene> m_Scene;
    std::string m_PendingSceneLoad;
    std::string m_LastSceneLoadError;
    std::set<std::string, std::less<>> m_ReportedTopics;
    bool m_QuitRequested = false;
};

}  // namespace keldra::engine
