// The shipped stage pieces do what the game's rules say, as their content files make them: the
// background changes colour per block of levels.
#include <gtest/gtest.h>

#include "engine/anim/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "game/stage/StageVisuals.h"
#include "tests/game/stage/ShippedContentFixture.h"

namespace keldra {
namespace {

using ShippedStagePiecesTest = testing::ShippedContentFixture;

TEST_F(ShippedStagePiecesTest, TheBackgroundChangesColourPerBlockOfSixLevels) {
    auto colourAt = [this](int level) {
        StartRecord(level);
        engine::GameObject& object = Spawn("prefabs/Background");
        Background& background = *object.GetComponent<Background>();
        background.SetRandomColor();
        engine::Color colour = background.m_Renderer->GetMaterial().GetColor(engine::Material::COLOR);
        Scene().Destroy(object);
        Step();
        return colour;
    };
    engine::Color first = colourAt(1);
    EXPECT_EQ(colourAt(6), first);
    engine::Color second = colourAt(7);
    EXPECT_NE(second, first) << "level 7 starts the second block";
    EXPECT_EQ(colourAt(12), second);
    EXPECT_NE(colourAt(13), second) << "level 13 starts the third block";
}

}  // namespace
}  // namespace keldra
