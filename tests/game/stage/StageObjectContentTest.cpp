/*
 * Checks that values and references written in stage JSON reach the fields of the hazard
 * components, and that a misspelt field is refused with a message that helps to find it. ParseText
 * gives either a template or an error; a good template is instantiated and its live objects are
 * compared with the text. No frame is stepped, so the comparison sees the fields as instantiation
 * left them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/stage/RotateWall.h"
#include "game/stage/StageObjectFixture.h"
#include "game/stage/Thorn.h"
#include "game/stage/ThronBall.h"

namespace keldra {
namespace {

using ::testing::HasSubstr;

using StageObjectContentTest = testing::StageObjectFixture;

// References are written as paths from the stage root, and the type of the field decides what they
// resolve to: "Thorn" becomes a renderer in m_Renderer but a game object in ThornMove's thorn.
// That renderer is listed after the component that refers to it, so the order of components must
// not matter.
TEST_F(StageObjectContentTest, HazardsTakeEveryFieldFromTheirTemplate) {
    auto parsed = m_Runtime->Templates().ParseText(R"({
        "name": "Stage",
        "children": [
            {"name": "Thorn", "components": [{"type": "Thorn", "fields": {"m_IsRound": true, "m_Renderer": "Thorn"}},
                                             {"type": "StarRenderer"}]},
            {"name": "A", "position": [-1, 0]}, {"name": "B", "position": [1, 0]},
            {"name": "Path", "components": [{"type": "ThornMove", "fields": {"posi": ["A", "B"], "thorn": "Thorn"}}]},
            {"name": "Spiked", "components": [
                {"type": "Rigidbody2D", "fields": {"m_GravityScale": 0}},
                {"type": "ThronBall", "fields": {"m_RigidBody": "Spiked", "m_SkinRoot": "Spiked/Skin",
                                                 "move": [0, 1], "m_MoveSpeed": 3}}],
             "children": [{"name": "Skin"}]},
            {"name": "Wall", "components": [{"type": "RotateWall", "fields": {"kakudo": 45}}]}
        ]})",
                                                   "stages/stage_test.json");
    // Stops the test here on a parse error, since the next line dereferences the value.
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    engine::GameObject& stage = engine::Instantiate(Scene(), *parsed.Value());
    auto part = [&stage](const char* path) -> engine::GameObject& {
        return stage.GetTransform().Find(path)->GetGameObject();
    };

    Thorn& thorn = *part("Thorn").GetComponent<Thorn>();
    EXPECT_TRUE(thorn.m_IsRound);
    // The lookup goes through the base class engine::Renderer and finds the StarRenderer.
    EXPECT_EQ(thorn.m_Renderer.Get(), part("Thorn").GetComponent<engine::Renderer>());
    ThornMove& path = *part("Path").GetComponent<ThornMove>();
    ASSERT_EQ(path.posi.size(), 2u);
    EXPECT_EQ(path.posi[1].Get(), &part("B"));
    EXPECT_EQ(path.thorn.Get(), &part("Thorn"));
    ThronBall& spiked = *part("Spiked").GetComponent<ThronBall>();
    EXPECT_EQ(spiked.m_RigidBody.Get(), part("Spiked").GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(spiked.m_SkinRoot.Get(), &part("Spiked/Skin"));
    EXPECT_EQ(spiked.move, (engine::Vec2{0, 1}));
    EXPECT_EQ(spiked.m_MoveSpeed, 3);
    EXPECT_EQ(part("Wall").GetComponent<RotateWall>()->kakudo, 45);
}

TEST_F(StageObjectContentTest, AMisspeltFieldNamesTheFileTheObjectAndTheField) {
    // The second argument labels the text for error messages; the test writes no file of that
    // name, yet the message must quote it.
    auto parsed = m_Runtime->Templates().ParseText(
        R"({"name": "Stage", "children": [{"name": "Goal", "components": [{"type": "Goal", "fields": {"goalCont": 3}}]}]})",
        "stages/stage_012.json");
    ASSERT_FALSE(parsed);
    EXPECT_THAT(parsed.ErrorMessage(), HasSubstr("stages/stage_012.json"));
    EXPECT_THAT(parsed.ErrorMessage(), HasSubstr("Goal"));
    EXPECT_THAT(parsed.ErrorMessage(), HasSubstr("did you mean 'goalCount'"));
}

}  // namespace
}  // namespace keldra
