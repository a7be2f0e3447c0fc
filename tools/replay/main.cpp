// keldra_replay [--level N]: plays every shipped stage's stored solution headless, from the
// stage's start at the fixed frame time, and checks that the goal completes within 60 s of game
// time. It plays each stage again holding the shoot control the whole time without drawing
// anything, and checks that the goal is not reached: a stage that clears itself is no puzzle.
// Both under several seeds. A stage that fails a check fails the run, by name.
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "game/stage/AssetManager.h"
#include "game/stage/bench/StageBench.h"
#include "game/stage/bench/StageSolution.h"

namespace {

using namespace keldra;
namespace fs = std::filesystem;

constexpr double FRAME_TIME = 1.0 / 60.0;
constexpr double GAME_TIME_LIMIT = 60.0;
// Drawing runs the game at 5 %, so 60 s of game time may take far more frames than 3600.
constexpr int FRAME_LIMIT = 60 * 60 * 20;
// The seeds of the shared random generator that every stage is played under, with its solution
// and without drawing (the round thorns' turns and a caught ball's jitter come from it).
constexpr uint64_t SEEDS[] = {1, 2, 3, 4, 5, 7, 11, 42, 99, 1234};

// A folder of this run's own under the system's temporary folder, so that two runs on one machine
// never share a player record; removed with everything in it.
class RunFolder {
public:
    static std::optional<RunFolder> Make(std::string& error) {
        std::string pattern = (fs::temp_directory_path() / "keldra-replay-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a folder from " + pattern + ": " + std::strerror(errno);
            return std::nullopt;
        }
        return RunFolder(pattern);
    }
    RunFolder(RunFolder&& other) noexcept : m_Path(std::move(other.m_Path)) { other.m_Path.clear(); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    RunFolder& operator=(RunFolder&&) = delete;
    ~RunFolder() {
        std::error_code ignored;
        if (!m_Path.empty()) fs::remove_all(m_Path, ignored);
    }

    // An empty data folder inside: every replay starts from a fresh player record.
    fs::path Fresh() const {
        fs::path data = m_Path / "data";
        std::error_code ignored;
        fs::remove_all(data, ignored);
        fs::create_directories(data);
        return data;
    }

private:
    explicit RunFolder(fs::path path) : m_Path(std::move(path)) {}
    fs::path m_Path;
};

struct Outcome {
    bool loaded = false;
    bool cleared = false;
    std::string stage;
    std::string error;
    int frames = 0;
    double gameTime = 0;
};

// How a stage is played: its stored solution, or the shoot control held from the first frame
// to the last with nothing drawn.
enum class E_PLAY { SOLUTION, HOLD_ONLY };

// Plays `level` on the stage bench, the shared random generator seeded with `seed` first (it is
// one for the whole run, so an unseeded replay would depend on the replays before it).
Outcome Replay(int level, const fs::path& dataFolder, E_PLAY play, uint64_t seed) {
    Outcome outcome;
    app::Options options;
    options.headless = true;
    options.stage = level;
    options.scene = "StageBench";
    options.solution = true;
    options.seed = seed;
    options.dataDir = dataFolder.string();
    auto host = app::GameHost::Create(options, app::HostSetup{});
    if (!host) {
        outcome.error = host.ErrorMessage();
        return outcome;
    }
    outcome.loaded = true;
    outcome.stage = host.Value()->StageName();
    engine::Runtime& runtime = host.Value()->GetRuntime();
    StageBench* bench = runtime.GetScene().FindObjectOfType<StageBench>();
    if (play == E_PLAY::HOLD_ONLY && bench != nullptr) {
        // The player starts before the first frame, so the stored strokes are never queued.
        auto holdOnly = std::make_shared<StageSolution>();
        holdOnly->holds.push_back({0, FRAME_LIMIT});
        if (auto* player = bench->GetGameObject().GetComponent<SolutionPlayer>())
            player->m_Solution = holdOnly;
    }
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

// Plays `level`'s solution and then the level without drawing, each under every seed, and
// prints what went wrong; whether all went right, or nothing when the level's stage was checked
// already.
std::optional<bool> CheckLevel(int level, const RunFolder& folder, std::set<std::string>& seen) {
    bool sound = true;
    std::string stage;
    double slowest = 0;
    for (uint64_t seed : SEEDS) {
        const auto seedNumber = static_cast<unsigned long long>(seed);
        Outcome solved = Replay(level, folder.Fresh(), E_PLAY::SOLUTION, seed);
        if (!solved.loaded) {
            std::fprintf(stderr, "replay: level %d: %s\n", level, solved.error.c_str());
            return false;
        }
        if (stage.empty() && !seen.insert(solved.stage).second) return std::nullopt;
        stage = solved.stage;
        if (solved.cleared) {
            slowest = std::max(slowest, solved.gameTime);
        } else {
            sound = false;
            std::printf("replay: %s (level %d, seed %llu): NOT cleared within %.0f s of game time\n",
                        stage.c_str(), level, seedNumber, GAME_TIME_LIMIT);
        }
        Outcome undrawn = Replay(level, folder.Fresh(), E_PLAY::HOLD_ONLY, seed);
        if (undrawn.cleared) {
            sound = false;
            std::printf(
                "replay: %s (level %d, seed %llu): cleared WITHOUT a drawn wall after %.1f s game time\n",
                stage.c_str(), level, seedNumber, undrawn.gameTime);
        }
    }
    if (sound)
        std::printf(
            "replay: %s (level %d): cleared under %zu seeds within %.1f s of game time, never without a "
            "drawn wall\n",
            stage.c_str(), level, std::size(SEEDS), slowest);
    return sound;
}

// Enough levels to meet every ordinary stage and every boss stage at least once; 0 and a message
// when the stage bench cannot be built.
int LevelsCoveringEveryStage(const fs::path& dataFolder, std::string& error) {
    app::Options options;
    options.headless = true;
    options.scene = "StageBench";
    options.stage = 1;
    options.dataDir = dataFolder.string();
    auto host = app::GameHost::Create(options, app::HostSetup{});
    if (!host) {
        error = host.ErrorMessage();
        return 0;
    }
    AssetManager* assets = AssetManager::GetInstance();
    if (assets == nullptr) {
        error = "the stage bench has no asset manager";
        return 0;
    }
    int ordinary = assets->GetNumStageAll();
    int bosses =
        assets->m_BossStageListSetup ? static_cast<int>(assets->m_BossStageListSetup->m_StageList.size()) : 0;
    if (ordinary == 0 && bosses == 0) error = "the stage bench has no stage lists";
    return std::max((ordinary + 4) / 5 * 6, bosses * 6);
}

}  // namespace

int main(int argc, char** argv) {
    int onlyLevel = 0;
    if (argc == 3 && std::string(argv[1]) == "--level") onlyLevel = std::atoi(argv[2]);
    std::string error;
    std::optional<RunFolder> folder = RunFolder::Make(error);
    if (!folder) {
        std::fprintf(stderr, "replay: %s\n", error.c_str());
        return 1;
    }

    int levels = onlyLevel > 0 ? onlyLevel : LevelsCoveringEveryStage(folder->Fresh(), error);
    if (levels == 0 || !error.empty()) {
        std::fprintf(stderr, "replay: %s\n", error.c_str());
        return 1;
    }
    std::set<std::string> seen;
    int failures = 0, passed = 0;
    for (int level = onlyLevel > 0 ? onlyLevel : 1; level <= levels; ++level) {
        std::optional<bool> sound = CheckLevel(level, *folder, seen);
        if (!sound) continue;
        *sound ? ++passed : ++failures;
    }
    std::printf("%d passed, %d failed\n", passed, failures);
    return failures == 0 && passed > 0 ? 0 : 1;
}
