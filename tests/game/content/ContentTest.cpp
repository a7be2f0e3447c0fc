// The shipped content: every prefab, ball skin, material and player setup loads through the
// engine, and every prefab runs a few frames with the engine systems (rendering included, so
// named materials and texture files are resolved) without logging a warning or an error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenDisplay.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "game/GameComponents.h"
#include "game/GameFrame.h"
#include "game/player/MissionSetup.h"
#include "game/player/PlayerHooks.h"
#include "game/player/SkinListSetup.h"
#include "game/stage/Ball.h"
#include "game/stage/BossSelector.h"
#include "game/stage/CollisionSwitch.h"
#include "game/stage/Goal.h"
#include "game/stage/IceController.h"
#include "game/stage/Spring.h"
#include "game/stage/StageVisuals.h"
#include "game/stage/Wall.h"

namespace keldra {
namespace {

namespace fs = std::filesystem;

// Runs the shipped content through a real engine runtime and lets the log be the judge. Each test
// gets a new runtime with the game's systems, an offscreen display and a camera, spawns templates
// by name, steps frames and then checks components or captured log lines. The free helpers list
// template files and read picture sizes without the engine. Some game state is static and outlives
// a runtime, so the fixture clears it when a test ends.
const fs::path CONTENT = engine::DefaultContentRoot();

// Template names ("prefabs/Ball") of every .json file in a content folder.
std::vector<std::string> TemplatesIn(const std::string& folder) {
    // Returns folder-qualified names without the extension, so Ball.json in "prefabs" becomes
    // "prefabs/Ball", the form the template loader takes. Subfolders are not entered, and a
    // missing folder throws.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(CONTENT / folder)) {
        if (entry.path().extension() == ".json") names.push_back(folder + "/" + entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the tests visit content in the same order on
    // every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Width and height from a PNG header; {0, 0} when the file is missing or not a PNG.
std::array<uint32_t, 2> PngSize(const fs::path& file) {
    // The first 24 bytes are enough: an 8-byte signature, 4 bytes of chunk length, 4 of chunk
    // type, then width at offset 16 and height at offset 20. A shorter file fails the read and
    // gives {0, 0}.
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return {0, 0};
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(signature), std::end(signature), header.begin())) return {0, 0};
    // PNG numbers are big-endian, so the bytes 0, 0, 0, 128 read as 128. Each byte is widened to
    // 32 bits before the shift, so a high top byte cannot overflow a signed int.
    auto word = [&header](size_t at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
               (uint32_t{header[at + 2]} << 8) | uint32_t{header[at + 3]};
    };
    return {word(16), word(20)};
}

// Returns the text of each captured line whose level is not INFO, in the order logged. An empty
// result is what the tests take as a clean run, and a failing matcher prints the texts themselves.
std::vector<std::string> ProblemLines(const engine::ScopedLogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
        if (line.level != engine::LogLevel::INFO) lines.push_back(line.text);
    }
    return lines;
}

// Fixture that owns one display and one runtime per test. Objects returned by its helpers belong
// to the runtime's scene, so their pointers must not be used after the object is destroyed.
class ContentTest : public ::testing::Test {
protected:
    // Seconds of game time per stepped frame: 5 frames make 0.1 s and 20 frames make 0.4 s.
    static constexpr double FRAME = 0.02;

    // Component types are registered before any template is loaded, because templates name their
    // components by type. Failures here are EXPECTs since a constructor cannot return early the
    // way ASSERT does. The 180 by 320 picture has the same 9:16 shape as the play area checked for
    // the drawable surface.
    ContentTest() {
        RegisterGameComponents();
        engine::OffscreenOptions options;
        options.width = 180;
        options.height = 320;
        auto display = engine::OffscreenDisplay::Create(options);
        EXPECT_TRUE(display) << display.ErrorMessage();
        if (display) m_Display = std::move(display.Value());
        m_Runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{CONTENT});
        GameFrameSetup setup;
        setup.display = m_Display.get();
        auto frame = AddGameFrame(*m_Runtime, std::move(setup));
        EXPECT_TRUE(frame) << frame.ErrorMessage();

        // The prefabs are spawned without a scene file, so the fixture supplies the camera itself,
        // placed at z = -10 in front of the drawing plane z = 0.
        engine::GameObject& cameraObject = m_Runtime->GetScene().CreateObject("StageCamera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.m_Orthographic = true;
        camera.m_OrthographicSize = 8;
    }

    // The runtime goes first, so that no live component can still use or refill the statics
    // cleared after it. Without the clearing, the next test would start with pointers into a
    // destroyed scene and with the last wall texture worn.
    ~ContentTest() override {
        m_Runtime.reset();
        Goal::nowGoal = nullptr;
        Spring::nowSpringPosition = nullptr;
        Wall::nowWallTex.clear();
        PlayerHooks::Reset();
    }

    // Records a test failure and returns null when the template does not load, so a caller that
    // needs it must check or assert.
    engine::TemplatePtr Load(const std::string& name) {
        auto loaded = m_Runtime->Templates().Load(name);
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        return loaded ? loaded.Value() : nullptr;
    }

    // Null when the template does not load; the failure is already recorded by then, and callers
    // assert before using the object.
    engine::GameObject* Spawn(const std::string& name) {
        engine::TemplatePtr loaded = Load(name);
        return loaded ? &engine::Instantiate(m_Runtime->GetScene(), *loaded) : nullptr;
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) m_Runtime->Frame(FRAME);
    }

    // The path is relative to the root and slash-separated, as in "Boss/Figure0". Gives null when
    // no such child exists.
    static engine::GameObject* Part(engine::GameObject& root, const char* path) {
        engine::Transform* found = root.GetTransform().Find(path);
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }

    // Declared before the runtime so that it is destroyed after it: the game frame was given only
    // a raw pointer to this display.
    std::unique_ptr<engine::OffscreenDisplay> m_Display;
    std::unique_ptr<engine::Runtime> m_Runtime;
};

// Each prefab and ball skin alone in the stage, drawn for a few frames: a misspelt field, a
// material or texture that is not there, or a part the component looks for and does not find
// shows up as a log line.
TEST_F(ContentTest, EveryPrefabAndBallSkinRunsWithoutComplaint) {
    std::vector<std::string> names = TemplatesIn("prefabs");
    std::vector<std::string> skins = TemplatesIn("skins/balls");
    names.insert(names.end(), skins.begin(), skins.end());
    // A known name must be in the list, otherwise an empty or wrong folder would let the loop pass
    // without trying anything.
    ASSERT_THAT(names, ::testing::Contains("prefabs/Ball"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each prefab, opened before the spawn, so that messages from loading
        // and starting count and are blamed on the right name.
        engine::ScopedLogCapture log;
        engine::GameObject* object = Spawn(name);
        ASSERT_NE(object, nullptr);
        Step(5);
        EXPECT_THAT(ProblemLines(log), ::testing::IsEmpty());
        // The object is removed and one more frame run before the next prefab is spawned, so that
        // each one is tried alone.
        m_Runtime->GetScene().Destroy(*object);
        Step(1);
    }
}

TEST_F(ContentTest, BallIsAPlayerWithABouncyCircleAndADefaultSkin) {
    engine::GameObject* ball = Spawn("prefabs/Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->CompareTag("Player"));
    auto* circle = ball->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_GE(circle->m_Radius, 0.15f);
    EXPECT_LE(circle->m_Radius, 0.25f);
    // Full bounce without friction, together with the zero gravity scale below, lets the ball
    // rebound from a fixed wall without losing speed or being pulled down.
    EXPECT_EQ(circle->m_Bounciness, 1);
    EXPECT_EQ(circle->m_Friction, 0);
    auto* body = ball->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_GravityScale, 0);
    Ball* component = ball->GetComponent<Ball>();
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(component->m_SkinRoot);
    // Exactly one child under the skin root: none would leave the ball without its default skin,
    // and two would show two skins at once.
    EXPECT_EQ(component->m_SkinRoot->GetTransform().Children().size(), 1u);
}

// The parameters game code sets by name exist in the controllers the prefabs use.
TEST_F(ContentTest, AnimatorsKnowTheParametersTheGameSets) {
    engine::GameObject* spring = Spawn("prefabs/Spring");
    engine::GameObject* boss = Spawn("prefabs/BossGoal");
    ASSERT_NE(spring, nullptr);
    ASSERT_NE(boss, nullptr);
    // The selector shows one figure per boss stage; wake them all to try each controller.
    for (const char* figure : {"Boss/Figure0", "Boss/Figure1", "Boss/Figure2"}) {
        ASSERT_NE(Part(*boss, figure), nullptr) << figure;
        Part(*boss, figure)->SetActive(true);
    }
    // One frame lets the newly woken figures start before anything is triggered. The capture opens
    // afterwards, so only lines from setting parameters and from the frames that follow are
    // judged.
    Step(1);
    engine::ScopedLogCapture log;
    auto* springAnimator = spring->GetComponent<engine::Animator>();
    ASSERT_NE(springAnimator, nullptr);
    springAnimator->SetTrigger(Spring::START_TRIGGER);
    springAnimator->SetBool(Spring::MANY_BALL_BOOL, true);
    auto* selector = boss->GetComponent<BossSelector>();
    ASSERT_NE(selector, nullptr);
    // The count matches the three figures woken above; a fourth figure would have to be added to
    // both places.
    ASSERT_EQ(selector->bosss.size(), 3u);
    for (auto& figure : selector->bosss) {
        ASSERT_TRUE(figure);
        figure->SetTrigger(BossSelector::DEAD_TRIGGER);
    }
    Step(20);
    EXPECT_THAT(ProblemLines(log), ::testing::IsEmpty());
    // A bool parameter holds its value until it is set again, so reading it back after the frames
    // shows that the controller really has it.
    EXPECT_TRUE(springAnimator->GetBool(Spring::MANY_BALL_BOOL));
}

TEST_F(ContentTest, GoalsHaveTheirSwitchCounterAndIceShards) {
    for (const char* name : {"prefabs/Goal", "prefabs/BossGoal", "prefabs/SubBossGoal"}) {
        SCOPED_TRACE(name);
        engine::GameObject* goal = Spawn(name);
        ASSERT_NE(goal, nullptr);
        Goal* component = goal->GetComponent<Goal>();
        ASSERT_NE(component, nullptr);
        // References that the following lines go through are asserted, so a missing one ends the
        // test instead of being dereferenced. Those that only need to be present use EXPECT, and
        // several gaps are reported in one run.
        ASSERT_TRUE(component->m_ButtonRenderer);
        EXPECT_NE(component->m_ButtonRenderer->GetGameObject().GetComponent<CollisionSwitch>(), nullptr);
        EXPECT_NE(component->m_ButtonRenderer->GetGameObject().GetComponent<engine::BoxCollider2D>(),
                  nullptr);
        ASSERT_TRUE(component->iceController);
        EXPECT_EQ(component->iceController->ice_crush.size(), 3u);
        for (auto& shard : component->iceController->ice_crush) EXPECT_TRUE(shard);
        EXPECT_TRUE(component->human);
        // The prefab's own flag picks the branch, not its name: a boss goal needs its health
        // display and figure selector, any other goal its counter and key.
        if (component->m_IsBoss) {
            EXPECT_TRUE(component->bossHP);
            EXPECT_TRUE(component->bossSelector);
        } else {
            EXPECT_TRUE(component->count);
            EXPECT_TRUE(component->key);
        }
    }
}

TEST_F(ContentTest, DrawableSurfaceCoversThePlayAreaAtTheDrawingPlane) {
    engine::GameObject* surface = Spawn("prefabs/Drawable");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Layer(), m_Runtime->Names().LayerIndex("Drawable"));
    auto* box = surface->GetComponent<engine::BoxCollider3D>();
    ASSERT_NE(box, nullptr);
    // World centre of the box, which holds for a surface that is neither scaled nor turned. A
    // depth of 1 with the centre at z = 0.5 puts the near face at 0.5 - 0.5 = 0.
    engine::Vec3 centre = surface->GetTransform().Position() + box->m_Center;
    EXPECT_FLOAT_EQ(centre.z - box->m_Size.z / 2, 0);  // the front face is the plane z = 0
    EXPECT_GE(box->m_Size.x, 9);
    EXPECT_GE(box->m_Size.y, 16);
}

TEST_F(ContentTest, SkinCatalogueNamesSkinsAndPicturesThatExist) {
    auto loaded = m_Runtime->Templates().LoadAsset<SkinListSetup>("player/SkinListSetup");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const SkinListSetup& setup = *loaded.Value();
    // Lower bounds, so skins can be added to the catalogue without touching this test, while
    // losing some of them is noticed.
    EXPECT_GE(setup.m_BallSkinList.size(), 8u);
    EXPECT_GE(setup.m_WallSkinList.size(), 6u);
    EXPECT_GE(setup.m_ThemeSkinList.size(), 4u);
    EXPECT_FALSE(setup.m_PresentSkinPriorityIndexes.empty());

    auto expectThumbnail = [](const std::string& file) {
        // A missing or unreadable picture comes back as {0, 0} and fails the same comparison. The
        // extra parentheses keep the comma in the array type from splitting the macro's arguments.
        EXPECT_EQ(PngSize(CONTENT / file), (std::array<uint32_t, 2>{128, 128})) << file;
    };
    for (const SkinSetupBall& ball : setup.m_BallSkinList) {
        expectThumbnail(ball.m_ThumbnailSprite);
        auto skin = m_Runtime->Templates().Load(ball.m_Template);
        EXPECT_TRUE(skin) << skin.ErrorMessage();
    }
    // A wall skin's picture is the texture drawn on the wall.
    for (const SkinSetupTheme& wall : setup.m_WallSkinList) expectThumbnail(wall.m_ThumbnailSprite);
    // A library of its own, apart from the runtime's rendering, so the material's texture path can
    // be read without drawing anything.
    engine::MaterialLibrary materials(CONTENT);
    for (const SkinSetupTheme& theme : setup.m_ThemeSkinList) {
        expectThumbnail(theme.m_ThumbnailSprite);
        auto material = materials.Load(theme.m_Material);
        ASSERT_TRUE(material) << material.ErrorMessage();
        std::string texture = material.Value()->GetTexturePath(engine::Material::MAIN_TEXTURE);
        EXPECT_EQ(PngSize(CONTENT / texture), (std::array<uint32_t, 2>{128, 128})) << theme.m_Material;
    }
}

// Skins as the shop puts them on: a ball wears each ball skin, the walls take each wall
// texture and the background each theme material, and all of it draws.
TEST_F(ContentTest, EverySkinCanBeWornAndDrawn) {
    auto loaded = m_Runtime->Templates().LoadAsset<SkinListSetup>("player/SkinListSetup");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    engine::GameObject* ball = Spawn("prefabs/Ball");
    engine::GameObject* background = Spawn("prefabs/Background");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(background, nullptr);
    // Opened after the two spawns, so only putting on skins and drawing them is judged here; the
    // prefabs themselves are covered by the prefab test.
    engine::ScopedLogCapture log;
    for (const SkinSetupBall& skin : loaded.Value()->m_BallSkinList) {
        ball->GetComponent<Ball>()->SetSkinTemplate(*Load(skin.m_Template));
        Step(1);
    }
    for (const SkinSetupTheme& skin : loaded.Value()->m_WallSkinList) {
        // The texture is a static shared by the walls, so it is set before the spawn and each skin
        // gets a new wall. The fixture's destructor clears it again.
        Wall::nowWallTex = skin.m_ThumbnailSprite;
        engine::GameObject* wall = Spawn("prefabs/Wall");
        ASSERT_NE(wall, nullptr);
        Step(1);
        m_Runtime->GetScene().Destroy(*wall);
    }
    for (const SkinSetupTheme& skin : loaded.Value()->m_ThemeSkinList) {
        background->GetComponent<Background>()->SetSkinMaterial(skin.m_Material);
        Step(1);
    }
    // One check covers all three loops, so a failure shows the logged texts but not which skin was
    // on.
    EXPECT_THAT(ProblemLines(log), ::testing::IsEmpty());
}

TEST_F(ContentTest, EveryMaterialFileLoadsWithItsTextures) {
    engine::MaterialLibrary materials(CONTENT);
    for (const std::string& name : TemplatesIn("materials")) {
        // The material library takes names without their folder, so the leading "materials/" is
        // cut off.
        std::string material = name.substr(std::string("materials/").size());
        auto loaded = materials.Load(material);
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        // A material without a main texture has passed once it loads; there is no picture to look
        // for.
        if (!loaded.Value()->HasTexture(engine::Material::MAIN_TEXTURE)) continue;
        std::string texture = loaded.Value()->GetTexturePath(engine::Material::MAIN_TEXTURE);
        // The width alone is enough, since a missing file or one that is not a PNG gives {0, 0}.
        EXPECT_NE(PngSize(CONTENT / texture)[0], 0u) << material << ": " << texture;
    }
}

TEST_F(ContentTest, MissionSetupHasTheConstructionValues) {
    auto loaded = m_Runtime->Templates().LoadAsset<MissionSetup>("player/MissionSetup");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const MissionSetup& setup = *loaded.Value();
    // Exact values on purpose: a change to the mission setup file has to be made here as well.
    EXPECT_EQ(setup.m_LevelClearMax, 5);
    EXPECT_EQ(setup.m_PressGoalMax, 8);
    EXPECT_EQ(setup.m_NoRetryMax, 10);
    EXPECT_EQ(setup.m_LevelClearReward, 150);
    EXPECT_EQ(setup.m_PressGoalReward, 50);
    EXPECT_EQ(setup.m_NoRetryReward, 250);
}

}  // namespace
}  // namespace keldra
