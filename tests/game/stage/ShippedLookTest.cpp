// What the player must see stands out from every theme's background: the drawn wall in every
// skin, near the top and the bottom of the screen, clearly and more than the stage's own walls;
// the boss's spikes, the key's halo and the moving thorn's track. The shipped pieces, skins and themes are
// drawn offscreen at the phone's portrait size and their pixels compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/stage/Wall.h"
#include "tests/game/stage/ShippedContentFixture.h"

namespace keldra {
namespace {

// Relative luminance of a pixel (sRGB), and the contrast of two: 1 (the same) to 21.
float Luminance(engine::Rgba8 pixel) {
    auto linear = [](uint8_t byte) {
        const float value = static_cast<float>(byte) / 255.0f;
        return value <= 0.03928f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(pixel.r) + 0.7152f * linear(pixel.g) + 0.0722f * linear(pixel.b);
}
float Contrast(engine::Rgba8 a, engine::Rgba8 b) {
    const float first = Luminance(a), second = Luminance(b);
    return (std::max(first, second) + 0.05f) / (std::min(first, second) + 0.05f);
}

class ShippedLookTest : public testing::ShippedContentFixture {
protected:
    static constexpr int WIDTH = 540, HEIGHT = 960;
    static constexpr float PIXELS_PER_UNIT = HEIGHT / 16.0f;

    ShippedLookTest() {
        auto display = engine::OffscreenDisplay::Create({});
        EXPECT_TRUE(display) << display.ErrorMessage();
        if (!display) return;
        m_Display = std::move(display.Value());
        m_Render = &m_Runtime->AddSystem(
            std::make_unique<engine::RenderSystem>(*m_Display, m_Runtime->ContentRoot()));
        AddMainCamera();
        m_Background = &Spawn("prefabs/Background");
        m_Background->GetTransform().SetPosition({0, 0, 5});
    }
    ~ShippedLookTest() override {
        Wall::nowWallTex.clear();
        m_Runtime.reset();  // everything that draws goes before the display
    }

    void UseTheme(const std::string& material) {
        auto loaded = m_Render->Materials().Load(material);
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        m_Background->GetComponent<engine::ShapeRenderer>()->SetSharedMaterial(loaded.Value());
    }

    // How far what is drawn across the column `x` from `low` to `high` stands out: the strongest
    // contrast between a pixel there and the background at `beside`.
    float StandOut(float x, float low, float high, engine::Vec2 beside) {
        Step();
        m_Render->Render();
        auto column = [](float worldX) { return static_cast<int>(WIDTH / 2 + worldX * PIXELS_PER_UNIT); };
        auto row = [](float worldY) { return static_cast<int>(HEIGHT / 2 + worldY * PIXELS_PER_UNIT); };
        const engine::Rgba8 background = m_Display->ReadPixel(column(beside.x), row(beside.y));
        float best = 1;
        for (int pixel = row(low); pixel <= row(high); ++pixel)
            best = std::max(best, Contrast(m_Display->ReadPixel(column(x), pixel), background));
        return best;
    }
    // A horizontal piece at height `y`, against the background just above it.
    float StandOut(float y) { return StandOut(0, y - 0.25f, y + 0.25f, {0, y + 0.6f}); }

    float DrawnWall(const std::string& skinTexture, float y) {
        Wall::nowWallTex = skinTexture;
        engine::GameObject& object = Spawn("prefabs/Wall");
        object.GetComponent<Wall>()->ChangeSize({-3, y, 0}, {3, y, 0});
        const float standOut = StandOut(y);
        Scene().Destroy(object);
        return standOut;
    }

    float StageWall(float y) {
        engine::GameObject& object = Spawn("prefabs/StageWall", {0, y});
        object.GetTransform().SetLocalScale({6, 0.3f, 1});
        const float standOut = StandOut(y);
        Scene().Destroy(object);
        return standOut;
    }

    std::unique_ptr<engine::OffscreenDisplay> m_Display;
    engine::RenderSystem* m_Render = nullptr;
    engine::GameObject* m_Background = nullptr;
};

TEST_F(ShippedLookTest, TheDrawnWallStandsOutInEverySkinOnEveryTheme) {
    ASSERT_NE(m_Render, nullptr);
    // The plain wall (no texture) and every textured skin of the catalogue.
    std::vector<std::string> skins = {""};
    for (int index = 1; index <= 5; ++index)
        skins.push_back("skins/walls/wall_0" + std::to_string(index) + ".png");
    for (int theme = 0; theme < 4; ++theme) {
        UseTheme("Theme0" + std::to_string(theme));
        for (float y : {6.0f, -6.0f}) {
            const float stageWall = StageWall(y);
            for (const std::string& skin : skins) {
                SCOPED_TRACE("theme " + std::to_string(theme) + ", y " + std::to_string(y) + ", skin '" +
                             skin + "'");
                const float wall = DrawnWall(skin, y);
                EXPECT_GE(wall, 4.5f) << "the wall stands out clearly";
                EXPECT_GT(wall, stageWall) << "and more than the stage's own walls";
            }
        }
    }
}

TEST_F(ShippedLookTest, TheBossSpikesTheKeysHaloAndTheThornTrackStandOutOnEveryTheme) {
    ASSERT_NE(m_Render, nullptr);
    StartRecord(6);
    engine::GameObject& goal = Spawn("prefabs/BossGoal", {0, 0});
    Spawn("prefabs/ThornMove", {0, -4});
    Spawn("prefabs/Key", {-3, 5});
    Step();  // the goal picks its boss; the test shows each in turn
    for (int theme = 0; theme < 4; ++theme) {
        UseTheme("Theme0" + std::to_string(theme));
        for (int figure = 0; figure < 3; ++figure) {
            SCOPED_TRACE("theme " + std::to_string(theme) + ", boss " + std::to_string(figure));
            for (int other = 0; other < 3; ++other)
                Part(goal, "Boss/Figure" + std::to_string(other))->SetActive(other == figure);
            // The top spike, from the body (up to 2.1) to the tip of its edge (2.48).
            EXPECT_GE(StandOut(0, 2.15f, 2.45f, {-1.9f, 2.2f}), 3.0f) << "the spikes";
        }
        // The key's halo: its top ray and edge, outside the dark disc the key sits on.
        EXPECT_GE(StandOut(-3, 5.3f, 5.46f, {-2, 5}), 3.0f) << "theme " << theme << ": the key's halo";
        // The track between its ends, away from the thorn that starts at its left end.
        EXPECT_GE(StandOut(0.5f, -4.1f, -3.9f, {0.5f, -4.6f}), 3.0f) << "theme " << theme << ": the track";
    }
}

}  // namespace
}  // namespace keldra
