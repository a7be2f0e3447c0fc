/*
 * Builds each decorative stage part by hand, steps frames and reads back colours, active flags or
 * transforms. One step is 0.02 s, so step counts stand for delays. Colours are compared with
 * readings taken earlier in the same test and random picks are only counted, so no particular
 * colour or choice is assumed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ShapeRenderers.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/stage/StageObjectFixture.h"
#include "game/stage/StageVisuals.h"

namespace keldra {
namespace {

class StageVisualsTest : public testing::StageObjectFixture {
protected:
    Background& MakeBackground() {
        engine::GameObject& object = Scene().CreateObject("Background");
        auto& renderer = object.AddComponent<engine::BoxRenderer>();
        auto& background = object.AddComponent<Background>();
        background.m_Renderer = renderer;
        return background;
    }
    // Returns the colour a fresh background ends up with. SetRandomColor may change the shared
    // material or one of the renderer's own, so both are read, and an own colour that differs from
    // the starting one wins. If nothing changed, the result is the starting colour, as expected
    // for levels 1 to 6 and for a chosen theme. Background and player data are removed again so
    // that readings can follow one another.
    engine::Color ColourAt(int level, int theme = 0) {
        engine::SettingsOf(*m_Runtime).SetInt(UserDataManager::SELECTED_THEME_SKIN_INDEX_KEY, theme);
        StartRecord(level);
        Background& background = MakeBackground();
        engine::Color before = background.m_Renderer->GetSharedMaterial().GetColor("_Color");
        background.SetRandomColor();
        engine::Color after = background.m_Renderer->GetSharedMaterial().GetColor("_Color");
        if (background.m_Renderer->GetMaterial().GetColor("_Color") != before)
            after = background.m_Renderer->GetMaterial().GetColor("_Color");
        Scene().Destroy(background.GetGameObject());
        UserDataManager::DestroyInstance();
        Step();
        return after;
    }
};

TEST_F(StageVisualsTest, BackgroundColourChangesPerBlockOfSixLevels) {
    StageManagerSwitches::stageColorVariation = true;
    // Blocks follow (level - 1) / 6 in whole numbers: 1 to 6 give 0, 7 to 12 give 1, and 13 gives
    // 2.
    engine::Color material = ColourAt(1);
    for (int level = 2; level <= 6; ++level) EXPECT_EQ(ColourAt(level), material) << "level " << level;
    engine::Color second = ColourAt(7);
    EXPECT_NE(second, material);
    for (int level = 8; level <= 12; ++level) EXPECT_EQ(ColourAt(level), second) << "level " << level;
    engine::Color third = ColourAt(13);
    EXPECT_NE(third, second);
    EXPECT_EQ(ColourAt(7), second) << "the same on every run";
    EXPECT_EQ(ColourAt(13, 1), material) << "a chosen theme keeps its own colour";
}

TEST_F(StageVisualsTest, ConfettiFiresInPairsAndASecondPlayRestarts) {
    engine::GameObject& object = Scene().CreateObject("Confetti");
    auto& effect = object.AddComponent<GameClearParticleEffect>();
    for (int i = 0; i < 4; ++i) {
        auto& burst =
            Scene().CreateObject("Burst", &object.GetTransform()).AddComponent<engine::ParticleBurst>();
        // Longer than the test's 27 steps (0.54 s), so no burst ends by itself and lowers the
        // count.
        burst.m_Lifetime = {5, 5};
        effect.effects.emplace_back(burst);
    }
    auto playing = [&] {
        int count = 0;
        for (auto& burst : effect.effects) count += burst->IsPlaying() ? 1 : 0;
        return count;
    };
    effect.Play();
    Step();
    EXPECT_EQ(playing(), 2) << "emitters 0 and 1 at once";
    Step(10);  // 0.2 s: a second Play before the second pair is due
    effect.Play();
    Step(10);  // 0.4 s after the first Play: its second pair would have fired by now
    // All four play within 0.32 s of a Play, so only two here, 0.42 s after the first, shows that
    // the second Play cancelled the pending pair.
    EXPECT_EQ(playing(), 2);
    Step(6);  // 0.32 s after the second Play
    EXPECT_EQ(playing(), 4);
}

TEST_F(StageVisualsTest, SelectorLeavesExactlyOneVisible) {
    engine::GameObject& object = Scene().CreateObject("Selector");
    auto& selector = object.AddComponent<DisplaySelector>();
    for (int i = 0; i < 4; ++i) selector.m_DisplayObjects.emplace_back(Scene().CreateObject("Option"));
    for (int round = 0; round < 10; ++round) {
        selector.SelectRandom();
        int visible = 0;
        // The pick is random, so only the number of visible options is checked, not which one it
        // is.
        for (auto& option : selector.m_DisplayObjects) visible += option->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(visible, 1);
    }
}

TEST_F(StageVisualsTest, PreviewBallSomersaultsOnceALoop) {
    Ball& ball = MakeBall({0, 0});
    // Physics must not turn or drop the ball, since its rotation is what is measured.
    ball.GetRigidBody()->SetKinematic(true);
    engine::GameObject& holder = Scene().CreateObject("Recording");
    holder.AddComponent<BallRecording>().ball = ball;
    Step();  // Start: the loop begins and the preview hides until a skin is shown
    ball.GetGameObject().SetActive(true);
    // For a turn about x this is the cosine of the angle: 1 upright, -1 upside down. The limit of
    // 0.95 leaves about 18 degrees of play, where an average frame turns 360 / 95 = 3.8 degrees.
    auto upY = [&] { return ball.GetTransform().Rotation().Rotate({0, 1, 0}).y; };
    // Each 1.9 s loop (95 frames) turns the ball over once about x and lands it upright.
    for (int loop = 0; loop < 2; ++loop) {
        float lowest = 1;
        for (int frame = 0; frame < 95; ++frame) {
            Step();
            lowest = std::min(lowest, upY());
        }
        EXPECT_LT(lowest, -0.95f) << "upside down during loop " << loop;
        EXPECT_GT(upY(), 0.95f) << "upright at the end of loop " << loop;
    }
}

TEST_F(StageVisualsTest, WorldBarFollowsTheFillFromItsLeftEnd) {
    engine::GameObject& holder = Scene().CreateObject("HealthBar");
    auto& fill = Scene().CreateObject("Fill", &holder.GetTransform()).AddComponent<engine::Image>();
    engine::GameObject& bar = Scene().CreateObject("Bar", &holder.GetTransform());
    auto& view = holder.AddComponent<WorldFillBar>();
    view.m_Source = fill;
    view.m_Bar = bar;
    view.m_Width = 2;
    fill.SetFillAmount(0.25f);
    Step();
    // The full bar reaches from -1 to 1. A quarter of it is 0.5 long, so its centre lies at -1 +
    // 0.25 = -0.75.
    EXPECT_FLOAT_EQ(bar.GetTransform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(bar.GetTransform().LocalPosition().x, -0.75f) << "left end stays at -1";
    fill.SetFillAmount(0);
    Step();
    EXPECT_FALSE(bar.ActiveSelf()) << "an empty bar is hidden";
}

}  // namespace
}  // namespace keldra
