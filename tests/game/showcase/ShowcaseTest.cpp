/*
 * Runs the Showcase scene headless, with the game's usual systems but no drawing, and checks it
 * from input to result. One test plays a scripted tap through the input system and looks at the
 * label and the sound; the other lets the physics run and measures the balls. Both step the
 * runtime by hand at a fixed frame length, so no real time passes between frames.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "game/GameComponents.h"
#include "game/GameFrame.h"
#include "game/showcase/Showcase.h"

namespace keldra {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// The shipped main scene, with every system but drawing.
class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        // The systems go in before the scene is loaded. The input and audio pointers are borrowed
        // from the runtime's frame and are not to be deleted here.
        auto frame = AddGameFrame(m_Runtime, {});
        ASSERT_TRUE(frame) << frame.ErrorMessage();
        m_Input = frame->input;
        m_Audio = frame->audio;
        ASSERT_TRUE(m_Runtime.LoadScene("Showcase"));
    }

    engine::Runtime m_Runtime;
    engine::InputSystem* m_Input = nullptr;
    engine::AudioDevice* m_Audio = nullptr;
};

TEST_F(ShowcaseTest, TappingTheButtonChangesTheLabelAndPlaysASound) {
    auto* counter = m_Runtime.GetScene().FindObjectOfType<ShowcaseCounter>();
    ASSERT_NE(counter, nullptr);
    // The button sits 200 canvas units above the bottom centre: (270, 100) on a 540x960 screen.
    auto script = engine::ParseInputScript(R"([{"frame": 1, "touch": "down", "finger": 0, "x": 270, "y": 100},
                                               {"frame": 3, "touch": "up", "finger": 0, "x": 270, "y": 100}])",
                                           "tap.json");
    ASSERT_TRUE(script) << script.ErrorMessage();
    m_Input->SetSource(std::make_unique<engine::ScriptInputSource>(std::move(script.Value())));
    // Five frames take in the touch down in frame 1 and the release in frame 3, and leave at least
    // one more for the press to show.
    for (int i = 0; i < 5; ++i) m_Runtime.Frame(FRAME);
    EXPECT_EQ(counter->Presses(), 1);
    EXPECT_EQ(counter->m_Label->GetText(), "Pressed 1 time");
    EXPECT_EQ(m_Audio->Silent()->RecentPlays().size(), 1u);
}

// Walls and balls bounce perfectly: balls trade speed when they meet, but the energy stays.
TEST_F(ShowcaseTest, BallsKeepTheirEnergyBetweenTheWalls) {
    std::vector<engine::Rigidbody2D*> balls;
    for (auto* launcher : m_Runtime.GetScene().FindObjectsOfType<ShowcaseLauncher>())
        balls.push_back(launcher->GetComponent<engine::Rigidbody2D>());
    // The expected energy below is worked out for twelve balls, so a different count has to stop
    // the test here.
    ASSERT_EQ(balls.size(), 12u) << m_Runtime.GetScene().ObjectCount() << " objects, roots "
                                 << m_Runtime.GetScene().RootObjects().size();
    // 600 frames of a sixtieth of a second are ten seconds of play, time for balls to meet the
    // walls and each other.
    for (int i = 0; i < 600; ++i) m_Runtime.Frame(FRAME);
    float energy = 0;
    for (auto* ball : balls) energy += ball->Velocity().SquaredLength();
    // The sum is of squared speeds, without mass or the factor one half. Twelve balls at speed 4
    // give 12 * 16 = 192, and the 2% tolerance allows about 3.84 either way for solver error.
    EXPECT_NEAR(energy, 12 * 16.0f, 12 * 16.0f * 0.02f);
    for (auto* ball : balls) {
        EXPECT_LT(std::fabs(ball->GetTransform().Position().x), 4.5f) << "stays inside the walls";
        EXPECT_LT(std::fabs(ball->GetTransform().Position().y), 8.0f);
    }
}

}  // namespace
}  // namespace keldra
