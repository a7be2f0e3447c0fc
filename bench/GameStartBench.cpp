// A first launch of the main scene as the player meets it: the scene loaded with no template read
// yet, every manager and every screen created, the first stage made, and the first frame drawn
// offscreen. The program around it (the frame's systems, the store, the services on an empty
// data folder) is made before the clock starts, as the front end makes it before the scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/ContentRoot.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PhoneServices.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/store/DataFolder.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/GameComponents.h"
#include "game/GameFrame.h"
#include "game/screens/UiSystem.h"

namespace keldra {
namespace {

void BM_MainSceneStartUpToFirstFrame(benchmark::State& state) {
    auto contentRoot = engine::ResolveContentRoot(std::nullopt);
    if (!contentRoot) {
        state.SkipWithError(contentRoot.ErrorMessage().c_str());
        return;
    }
    engine::OffscreenOptions displayOptions;
    displayOptions.painter.fontFolder = contentRoot.Value() / "fonts";
    auto display = engine::OffscreenDisplay::Create(displayOptions);
    if (!display) {
        state.SkipWithError(display.ErrorMessage().c_str());
        return;
    }
    RegisterGameComponents();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "keldra-bench-start";
    size_t screens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{contentRoot.Value()});
        engine::SetSettings(*runtime, engine::SettingsStore::OpenFileOrInMemory(
                                          data / std::string(engine::SETTINGS_FILE_NAME)));
        engine::PhoneServices::Get().UseDesktopServices(data);
        GameFrameSetup setup;
        setup.display = display.Value().get();
        if (auto frame = AddGameFrame(*runtime, std::move(setup)); !frame) {
            state.SkipWithError(frame.ErrorMessage().c_str());
            return;
        }
        state.ResumeTiming();
        if (engine::Status loaded = runtime->LoadScene("Main"); !loaded) {
            state.SkipWithError(loaded.ErrorMessage().c_str());
            return;
        }
        runtime->Frame(1.0 / 60);  // start-up runs here, then the frame is drawn
        state.PauseTiming();
        if (UiSystem* ui = UiSystem::GetInstance()) screens = ui->RegisteredTypes().size();
        runtime.reset();
        state.ResumeTiming();
    }
    engine::PhoneServices::Get().UseSilentServices();
    state.counters["screens"] = static_cast<double>(screens);
}
BENCHMARK(BM_MainSceneStartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keldra
