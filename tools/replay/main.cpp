// keldra_replay [--level N]: plays every shipped stage's stored solution headless, from the
// stage's start at the fixed frame time, and checks that the goal completes within 60 s of game
// time. A stage whose solution stops working fails the run, by name.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "game/stage/AssetManager.h"
#include "game/stage/bench/StageBench.h"
#include "game/stage/bench/StageSolution.h"

namespace {

using namespace keldra;

constexpr double FRAME_TIME = 1.0 / 60.0;
constexpr double GAME_TIME_LIMIT = 60.0;
// Drawing runs the game at 5 %, so 60 s of game time may take far more frames than 3600.
constexpr int FRAME_LIMIT = 60 * 60 * 20;

struct Outcome {
    bool loaded = false;
    bool cleared = false;
    std::string stage;
    std::string error;
    int frames = 0;
    double gameTime = 0;
};

Outcome Replay(int level, const std::filesystem::path& dataFolder) {
    Outcome outcome;
    app::Options options;
    options.headless = true;
    options.stage = level;
    options.scene = "StageBench";
    options.solution = true;
    options.dataDir = dataFolder.string();
    app::HostSetup setup;
    auto host = app::GameHost::Create(options, std::move(setup));
    if (!host) {
        outcome.error = host.ErrorMessage();
        return outcome;
    }
    outcome.loaded = true;
    outcome.stage = host.Value()->StageName();
    engine::Runtime& runtime = host.Value()->GetRuntime();
    StageBench* bench = runtime.GetScene().FindObjectOfType<StageBench>();
    for (; outcome.frames < FRAME_LIMIT && runtime.GetTime().GameTime() <= GAME_TIME_LIMIT;
         ++outcome.frames) {
        runtime.Frame(FRAME_TIME);
        if (bench != nullptr && bench->IsCleared()) {
            outcome.cleared = true;
            break;
        }
    }
    outcome.gameTime = runtime.GetTime().GameTime();
    return outcome;
}

// Enough levels to meet every ordinary stage and every boss stage at least once.
int LevelsCoveringEveryStage(const std::filesystem::path& dataFolder) {
    app::Options options;
    options.headless = true;
    options.scene = "StageBench";
    options.stage = 1;
    options.dataDir = dataFolder.string();
    auto host = app::GameHost::Create(options, app::HostSetup{});
    AssetManager* assets = host ? AssetManager::GetInstance() : nullptr;
    if (assets == nullptr) return 0;
    int ordinary = assets->GetNumStageAll();
    int bosses =
        assets->m_BossStageListSetup ? static_cast<int>(assets->m_BossStageListSetup->m_StageList.size()) : 0;
    return std::max((ordinary + 4) / 5 * 6, bosses * 6);
}

}  // namespace

int main(int argc, char** argv) {
    int onlyLevel = 0;
    if (argc == 3 && std::string(argv[1]) == "--level") onlyLevel = std::atoi(argv[2]);
    std::filesystem::path dataFolder = std::filesystem::temp_directory_path() / "keldra-replay";
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
    // Every replay starts from a fresh player record, so nothing one run stores leaks into the next.
    auto freshFolder = [&] {
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        return dataFolder;
    };

    int levels = onlyLevel > 0 ? onlyLevel : LevelsCoveringEveryStage(freshFolder());
    if (levels == 0) {
        std::fprintf(stderr, "replay: the stage bench has no stage lists\n");
        return 1;
    }
    std::set<std::string> seen;
    int failures = 0, passed = 0;
    for (int level = onlyLevel > 0 ? onlyLevel : 1; level <= levels; ++level) {
        Outcome outcome = Replay(level, freshFolder());
        if (!outcome.loaded) {
            std::fprintf(stderr, "replay: level %d: %s\n", level, outcome.error.c_str());
            ++failures;
            continue;
        }
        if (!seen.insert(outcome.stage).second) continue;
        if (outcome.cleared) {
            ++passed;
            std::printf("replay: %s (level %d): cleared after %d frames, %.1f s game time\n",
                        outcome.stage.c_str(), level, outcome.frames, outcome.gameTime);
        } else {
            ++failures;
            std::printf("replay: %s (level %d): NOT cleared within %.0f s of game time\n",
                        outcome.stage.c_str(), level, GAME_TIME_LIMIT);
        }
    }
    std::printf("%d passed, %d failed\n", passed, failures);
    std::filesystem::remove_all(dataFolder);
    return failures == 0 && passed > 0 ? 0 : 1;
}
