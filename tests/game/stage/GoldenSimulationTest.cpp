// Pins the whole stage simulation: a fixture stage, a fixed solution (one stroke, one hold), a
// fixed number of frames, and a hash of every ball's position. A change that moves any ball
// changes the hash; when that is intended, update GOLDEN_HASH in a commit of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "game/GameComponents.h"
#include "game/GameFrame.h"
#include "game/stage/AssetManager.h"
#include "game/stage/Ball.h"
#include "game/stage/BallManager.h"
#include "game/stage/bench/StageBench.h"
#include "game/stage/bench/StageSolution.h"

namespace keldra {
namespace {

constexpr uint64_t GOLDEN_HASH = 0x28a14895cc2cb983ull;
constexpr int FRAMES = 480;

// Chains FNV-1a over the balls in list order, so the same positions in swapped slots give another
// hash. The z coordinate is left out: x, y and the active flag are what the test pins.
uint64_t HashPositions(const std::vector<engine::Ref<Ball>>& balls) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    // Feeds a value in as eight bytes, lowest first, cut out by shifts rather than read from
    // memory, so the result does not depend on the machine's byte order.
    auto mix = [&](int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    for (const auto& ball : balls) {
        if (!ball) {
            // An empty slot still leaves a mark, so losing a ball reference changes the hash.
            mix(-1);
            continue;
        }
        engine::Vec3 p = ball->GetTransform().Position();
        // A ten-thousandth of a unit: far below anything visible, far above float noise.
        mix(static_cast<int64_t>(std::llround(p.x * 10000)));
        // Both coordinates are rounded to whole steps: 1.23456 and 1.23462 both become 12346.
        mix(static_cast<int64_t>(std::llround(p.y * 10000)));
        mix(ball->GetGameObject().ActiveSelf() ? 1 : 0);
    }
    return hash;
}

TEST(GoldenSimulationTest, FixtureStagePlaysTheSameEveryTime) {
    RegisterGameComponents();
    engine::SharedRandom().Seed(7);
    engine::Runtime runtime;  // shipped content, stored settings in memory
    // The game's own frame, nothing drawn (drawing moves no ball).
    auto frame = AddGameFrame(runtime, {});
    ASSERT_TRUE(frame) << frame.ErrorMessage();
    StageBench::s_RequestedLevel = 1;
    ASSERT_TRUE(runtime.LoadScene("StageBench"));

    std::ifstream file(std::string(KELDRA_TEST_DIR) + "/game/stage/fixtures/golden_stage.json");
    std::stringstream text;
    text << file.rdbuf();
    auto stage = runtime.Templates().ParseText(text.str(), "tests/game/stage/fixtures/golden_stage.json");
    ASSERT_TRUE(stage) << stage.ErrorMessage();
    auto list = std::make_shared<StageListSetup>();
    list->m_StageList = {stage.Value()};
    AssetManager::GetInstance()->m_StageListSetup = list;
    AssetManager::GetInstance()->m_StageListSetupAfter = nullptr;

    auto document = engine::ParseJson(
        R"({"strokes": [{"frame": 120, "from": [-1.5, 3], "to": [1.5, 4.2], "frames": 10}],
            "holds": [{"from": 20, "to": 300}]})",
        "golden.json");
    ASSERT_TRUE(document) << document.ErrorMessage();
    auto solution = StageSolution::ParseAsset(document->Root(), {"golden", "golden.json", nullptr});
    ASSERT_TRUE(solution) << solution.ErrorMessage();
    StageBench* bench = runtime.GetScene().FindObjectOfType<StageBench>();
    auto& player = bench->GetGameObject().AddComponent<SolutionPlayer>();
    player.m_Solution = std::make_shared<const StageSolution>(solution.Value());
    player.m_Bench = *bench;

    for (int frame = 0; frame < FRAMES; ++frame) runtime.Frame(1.0 / 60.0);
    const auto& balls = BallManager::GetInstance()->m_Balls;
    ASSERT_EQ(balls.size(), 50u);
    uint64_t hash = HashPositions(balls);
    size_t inFlight = 0;
    for (const auto& ball : balls) inFlight += ball && ball->GetTransform().Position().y > -5 ? 1 : 0;
    EXPECT_GT(inFlight, 0u) << "the fixture must have balls in play to pin anything";
    EXPECT_EQ(hash, GOLDEN_HASH) << "the simulation changed; if on purpose, store 0x" << std::hex << hash;
}

}  // namespace
}  // namespace keldra
