// Costs around whole stages: making a stage with its 50-ball pool while the previous one goes,
// and replaying a stored solution headless compared with playing it in real time.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameHost.h"
#include "game/stage/StageManager.h"
#include "game/stage/bench/StageBench.h"

namespace keldra {
namespace {

std::unique_ptr<app::GameHost> MakeBench(int level, bool solution) {
    app::Options options;
    options.headless = true;
    options.scene = "StageBench";
    options.stage = level;
    options.solution = solution;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "keldra-bench-stage";
    std::filesystem::remove_all(data);
    options.dataDir = data.string();
    auto host = app::GameHost::Create(options, app::HostSetup{});
    return host ? std::move(host.Value()) : nullptr;
}

void BM_StageCreateWithPoolReplacingThePrevious(benchmark::State& state) {
    auto host = MakeBench(1, false);
    if (!host) {
        state.SkipWithError("the stage bench did not load");
        return;
    }
    engine::Runtime& runtime = host->GetRuntime();
    runtime.Frame(1.0 / 60);
    StageManager& stages = *StageManager::GetInstance();
    for (auto _ : state) {
        stages.InitializeStage(0);
        runtime.GetScene().FlushDestroys();  // the previous stage and pool go at the frame's end
        // The game steps physics every frame, which settles the broad phase; so does the bench.
        state.PauseTiming();
        runtime.Frame(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StageCreateWithPoolReplacingThePrevious)->Unit(benchmark::kMicrosecond);

void BM_StageSolutionReplaySpeed(benchmark::State& state) {
    double realSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = MakeBench(1, true);
        state.ResumeTiming();
        if (!host) {
            state.SkipWithError("the stage bench did not load");
            return;
        }
        engine::Runtime& runtime = host->GetRuntime();
        StageBench* bench = runtime.GetScene().FindObjectOfType<StageBench>();
        int frame = 0;
        for (; frame < 60 * 120 && !bench->IsCleared(); ++frame) runtime.Frame(1.0 / 60);
        frames += frame;
        realSeconds += frame / 60.0;
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    state.counters["played_s"] = benchmark::Counter(realSeconds, benchmark::Counter::kAvgIterations);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["times_real_time"] =
        benchmark::Counter(realSeconds, benchmark::Counter::kIsRate);  // played seconds per wall second
}
BENCHMARK(BM_StageSolutionReplaySpeed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keldra
