// The player's drawn wall is what the player must see best: in every wall skin, on every theme's
// background near the top and the bottom of the screen, it stands out clearly and more than the
// stage's own walls. The shipped wall, skins, themes and stage wall are drawn offscreen at the
// phone's portrait size and their pixels compared.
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

class ShippedWallLookTest : public testing::ShippedContentFixture {
protected:
    static constexpr int WIDTH = 540, HEIGHT = 960;
    static constexpr float PIXELS_PER_UNIT = HEIGHT / 16.0f;

    ShippedWallLookTest() {
        auto display = engine::OffscreenDisplay::Create({});
        EXPECT_TRUE(display) << display.ErrorMessage();
        if (!display) return;
        m_Display = std::move(display.Value());
        m_Render = &m_Runtime->AddSystem(
            std::make_unique<engine::RenderSystem>(*m_Display, m_Runtime->ContentRoot()));
        // The main scene's camera: orthographic, 8 units up and down from the origin.
        engine::GameObject& view = Scene().CreateObject("Main Camera");
        view.SetTag("MainCamera");
        view.GetTransform().SetPosition({0, 0, -10});
        auto& camera = view.AddComponent<engine::Camera>();
        camera.m_Orthographic = true;
        camera.m_OrthographicSize = 8;
        m_Background = &Spawn("prefabs/Background");
        m_Background->GetTransform().SetPosition({0, 0, 5});
    }
    ~ShippedWallLookTest() override {
        Wall::nowWallTex.clear();
        m_Runtime.reset();  // everything that draws goes before the display
    }

    void UseTheme(const std::string& material) {
        auto loaded = m_Render->Materials().Load(material);
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        m_Background->GetComponent<engine::ShapeRenderer>()->SetSharedMaterial(loaded.Value());
    }

    // How far a horizontal piece at height `y` stands out: the strongest contrast between a pixel
    // across it and the background just beside it.
    float StandOut(float y) {
        Step();
        m_Render->Render();
        const int column = WIDTH / 2;
        auto row = [&](float worldY) { return static_cast<int>(HEIGHT / 2 + worldY * PIXELS_PER_UNIT); };
        const engine::Rgba8 beside = m_Display->ReadPixel(column, row(y + 0.6f));
        float best = 1;
        for (int pixel = row(y - 0.25f); pixel <= row(y + 0.25f); ++pixel)
            best = std::max(best, Contrast(m_Display->ReadPixel(column, pixel), beside));
        return best;
    }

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

TEST_F(ShippedWallLookTest, TheDrawnWallStandsOutInEverySkinOnEveryTheme) {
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

}  // namespace
}  // namespace keldra
