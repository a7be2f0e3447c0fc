/*
 * Builds a small game world for each test and takes it down again without leaving static state
 * behind. The constructor registers component types, writes the templates below to a temporary
 * folder, starts a runtime on it and creates the managers. Tests then place pieces with the helper
 * methods, advance time with Step or StepUntil, and read back velocities, sounds or object state.
 * The singletons and static hooks are shared by the whole process, so the destructor clears them
 * before the runtime goes.
 */
#pragma once
// A runtime over a content folder of the test's own (templates of a ball, a spring, goals and
// hazards; short sounds for every bank the stage pieces play) with the engine systems a stage
// needs: physics, tweens, animation and silent audio. One frame of 0.02 s is one fixed step.
// The class-wide switches take their running values for the test and their class-use values
// back afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationComponents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameComponents.h"
#include "game/GameFrame.h"
#include "game/core/AudioSystem.h"
#include "game/player/PlayerHooks.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/stage/AssetManager.h"
#include "game/stage/Ball.h"
#include "game/stage/BallManager.h"
#include "game/stage/Goal.h"
#include "game/stage/Spring.h"
#include "game/stage/StageObjectComponents.h"
#include "game/stage/StageObjectLinks.h"
#include "support/TempFolder.h"

namespace keldra::testing {

// The sounds the stage pieces play by name, each a short clip of its own.
inline const char* const STAGE_SOUNDS[] = {AudioNameDefinition::SE_PO, AudioNameDefinition::SE_BUTTON,
                                           AudioNameDefinition::SE_BISHI};

// With no gravity, no friction and full bounciness, a ball flies straight and keeps its speed when
// it bounces, so tests can predict its path. The path "." in a field names the template's root
// object.
inline const char* const BALL_TEMPLATE = R"({
    "name": "Ball", "tag": "Player",
    "components": [
        {"type": "Rigidbody2D", "fields": {"m_GravityScale": 0, "m_Mass": 1}},
        {"type": "CircleCollider2D", "fields": {"m_Radius": 0.5, "m_Friction": 0, "m_Bounciness": 1}},
        {"type": "Ball", "fields": {"m_SkinRoot": "SkinRoot", "collider": "."}}],
    "children": [{"name": "SkinRoot", "children": [
        {"name": "Plain", "components": [{"type": "CircleRenderer", "fields": {"m_Radius": 0.5}}]}]}]
})";

// Start takes the spring from Idle to Shooting, and no transition leads back. ManyBall is declared
// so that the parameter exists, but it drives no transition here.
inline const char* const SPRING_CONTROLLER = R"({
    "clips": ["anim/Still"],
    "parameters": [{"name": "Start", "type": "TRIGGER"}, {"name": "ManyBall", "type": "BOOL"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "transitions": [{"to": "Shooting", "trigger": "Start"}]},
               {"name": "Shooting"}]
})";

// Reference paths start at the template's root, not at the object that holds the component: the
// receiver on Body uses "." to reach the Spring on the root.
inline const char* const SPRING_TEMPLATE = R"({
    "name": "Spring",
    "components": [
        {"type": "Animator", "fields": {"m_Controller": "anim/Spring"}},
        {"type": "Spring", "fields": {"m_SetPlayerTransform": "Muzzle", "m_Animator": ".", "count": "Count",
                                      "human": "Human"}}],
    "children": [
        {"name": "Muzzle", "position": [0, 0.5]},
        {"name": "Count", "position": [0, -1], "components": [{"type": "TextMesh"}]},
        {"name": "Human"},
        {"name": "Body", "components": [
            {"type": "SpringAnimationReciever", "fields": {"spring": "."}}]}]
})";

// The ice box of 3 x 2 encloses the button's 2 x 0.5, so a ball from below meets the ice at y = -1
// before it could reach the button at y = -0.25, as long as the ice collider is on. Key starts
// inactive, so finding it active means that code showed it. The hit sound does not play on awake,
// which would otherwise add an entry to the recorded sounds.
inline const char* const GOAL_TEMPLATE = R"({
    "name": "Goal",
    "components": [
        {"type": "Goal", "fields": {"m_ButtonRenderer": "Button", "count": "Count", "human": "Human",
                                    "iceController": "Ice", "key": "Key", "po": "."}},
        {"type": "AudioSource", "fields": {"m_Clip": "sounds/goal_hit.wav", "m_PlayOnAwake": false}}],
    "children": [
        {"name": "Button", "components": [
            {"type": "BoxRenderer", "fields": {"m_Size": [2, 0.5]}},
            {"type": "BoxCollider2D", "fields": {"m_Size": [2, 0.5], "m_Friction": 0, "m_Bounciness": 1}},
            {"type": "CollisionSwitch"}]},
        {"name": "Count", "position": [0, 1], "rotation": 30, "components": [{"type": "TextMesh"}]},
        {"name": "Human"},
        {"name": "Key", "active": false},
        {"name": "Ice", "components": [
            {"type": "IceController", "fields": {"ice_crush": ["Ice/Shard0", "Ice/Shard1", "Ice/Shard2"]}},
            {"type": "BoxCollider2D", "fields": {"m_Size": [3, 2]}}],
         "children": [
            {"name": "Shard0", "components": [{"type": "Rigidbody3D", "fields": {"m_IsKinematic": true}}]},
            {"name": "Shard1", "components": [{"type": "Rigidbody3D", "fields": {"m_IsKinematic": true}}]},
            {"name": "Shard2", "components": [{"type": "Rigidbody3D", "fields": {"m_IsKinematic": true}}]}]}]
})";

// Dead has no way out, so once the trigger has fired the figure stays in that state.
inline const char* const BOSS_CONTROLLER = R"({
    "clips": ["anim/Still"],
    "parameters": [{"name": "dead", "type": "TRIGGER"}],
    "defaultState": "Alive",
    "states": [{"name": "Alive", "transitions": [{"to": "Dead", "trigger": "dead"}]}, {"name": "Dead"}]
})";

// A boss goal with three figures; `extra` adds fields to the Goal (such as "isSubBoss").
inline std::string BossGoalTemplate(const std::string& extra = "") {
    // The extra text is inserted straight after the last Goal field, so it must begin with a
    // comma: passing `, "isSubBoss": true` continues the object after "iceController": "Ice". Each
    // figure carries both its Animator and its renderer, which is why bosss and bossRenders list
    // the same paths.
    return R"({
    "name": "BossGoal",
    "components": [
        {"type": "Goal", "fields": {"m_IsBoss": true, "m_ButtonRenderer": "Button", "boss": "Boss",
                                    "bossHP": "Bar", "bossSelector": ".", "human": "Human",
                                    "iceController": "Ice")" +
           extra + R"(}},
        {"type": "BossSelector", "fields": {
            "bosss": ["Boss/Figure0", "Boss/Figure1", "Boss/Figure2"],
            "bossRenders": ["Boss/Figure0", "Boss/Figure1", "Boss/Figure2"]}}],
    "children": [
        {"name": "Button", "components": [
            {"type": "BoxRenderer"}, {"type": "BoxCollider2D"}, {"type": "CollisionSwitch"}]},
        {"name": "Boss", "scale": 2, "children": [
            {"name": "Figure0", "components": [{"type": "Animator", "fields": {"m_Controller": "anim/Boss"}},
                                               {"type": "CircleRenderer"}]},
            {"name": "Figure1", "components": [{"type": "Animator", "fields": {"m_Controller": "anim/Boss"}},
                                               {"type": "CircleRenderer"}]},
            {"name": "Figure2", "components": [{"type": "Animator", "fields": {"m_Controller": "anim/Boss"}},
                                               {"type": "CircleRenderer"}]}]},
        {"name": "Bar", "components": [{"type": "Image", "fields": {"m_FillMethod": "HORIZONTAL"}}]},
        {"name": "Human"},
        {"name": "Ice", "components": [{"type": "IceController"}]}]
})";
}

// GoogleTest creates a new fixture object for each test, so no test sees another's folder, runtime
// or scene. Static values are the exception, and the constructor and destructor handle those.
class StageObjectFixture : public ::testing::Test {
protected:
    // One fixed step per frame.
    static constexpr double FRAME = 0.02;

    // The order matters: types are registered and files written before anything is loaded from
    // them, and the switches are set before the first template is instantiated.
    StageObjectFixture() {
        RegisterGameComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterAnimationComponents();
        engine::RegisterRenderComponents();
        RegisterStageObjectComponents();
        WriteContent();
        m_Runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{m_Content.Path()});
        auto frame = AddGameFrame(*m_Runtime, {});
        EXPECT_TRUE(frame) << frame.ErrorMessage();
        m_Physics = frame->physics;
        m_Audio = frame->audio;
        // A fixed seed makes choices drawn from the shared generator repeat from run to run.
        engine::SharedRandom().Seed(2024);
        UseRunningSwitches();
        Instantiate(ManagersTemplate());
        m_BallParent = Scene().CreateObject("BallParent");
        m_BallParent->AddComponent<BallParent>();
    }

    // The body runs before the members are destroyed, so the singletons go while m_Runtime is
    // still alive. A derived fixture that creates a further singleton, such as StageManager, must
    // destroy it in its own destructor, which runs before this one.
    ~StageObjectFixture() override {
        for (void (*destroy)() :
             {&AudioSystem::DestroyInstance, &BallManager::DestroyInstance, &UserDataManager::DestroyInstance,
              &SkinManager::DestroyInstance, &AssetManager::DestroyInstance})
            destroy();
        RestoreClassUseValues();
    }

    static void UseRunningSwitches() {
        StageManagerSwitches::holdGame = true;
        StageManagerSwitches::ballLimit = true;
        StageManagerSwitches::smallBall = true;
        StageManagerSwitches::goalOnce = true;
        StageManagerSwitches::keyIs = true;
        StageManagerSwitches::goalColorChange = true;
        StageManagerSwitches::ballHideInGoal = true;
        // Comes last so that the call finds all the flags already at their running values.
        ApplyStageObjectSwitches();
    }

    // Static values outlive the fixture, so whatever a test may have changed has to be put back
    // here. Of the seven StageManagerSwitches, holdGame alone is true in both sets. Clearing the
    // pointers and callbacks keeps the next test from reaching into this test's scene.
    static void RestoreClassUseValues() {
        StageManagerSwitches::holdGame = true;
        StageManagerSwitches::ballLimit = false;
        StageManagerSwitches::smallBall = false;
        StageManagerSwitches::goalOnce = false;
        StageManagerSwitches::keyIs = false;
        StageManagerSwitches::goalColorChange = false;
        StageManagerSwitches::ballHideInGoal = false;
        Ball::orbitSupport = false;
        Ball::suppAngle = 15;
        Goal::keyLong = false;
        Goal::nowGoal = nullptr;
        Spring::autoBall = true;
        Spring::hold = false;
        Spring::nowSpringPosition = nullptr;
        BallParent::ballParent = nullptr;
        UiInGameCallbacks::retryAnimate = nullptr;
        UiInGameCallbacks::tutorialOnOff = nullptr;
        UiResultCallbacks::scoreUp = nullptr;
        StageCamera::find = nullptr;
        PlayerHooks::Reset();
    }

    engine::Scene& Scene() { return m_Runtime->GetScene(); }

    // Frames count real time. With a time scale of 0.5, for example, each one advances the game by
    // only 0.01 s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_Runtime->Frame(FRAME);
    }
    // Steps until `done` holds, at most `limit` frames; the frames it took, or -1.
    int StepUntil(const std::function<bool()>& done, int limit = 1000) {
        // Steps before it asks, so a condition that already holds still costs one frame and
        // returns 1, never 0.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (done()) return frame;
        }
        return -1;
    }

    // A failed load is recorded as a test failure and gives a null pointer, so a caller that uses
    // the result directly needs a name that exists.
    engine::TemplatePtr Load(const std::string& name) {
        auto loaded = m_Runtime->Templates().Load(name);
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        return loaded ? loaded.Value() : nullptr;
    }
    engine::GameObject& Instantiate(const std::string& name, engine::Vec3 position = {}) {
        engine::GameObject& object = engine::Instantiate(Scene(), *Load(name));
        // Replaces the root position stored in the template, so leaving the argument out puts the
        // object at the origin. Children keep their places relative to the root.
        object.GetTransform().SetPosition(position);
        return object;
    }

    // A ball of the template at `position` whose up direction is turned by `degrees`.
    Ball& MakeBall(engine::Vec2 position, float degrees = 0, float scale = 1) {
        engine::GameObject& object = Instantiate("prefabs/Ball", engine::Vec3(position, 0));
        // Positive degrees turn anticlockwise: 90 points the ball's up direction left, -90 right
        // and 180 down.
        object.GetTransform().SetEulerAngles({0, 0, degrees});
        // All three axes get the same factor, so the ball stays round.
        object.GetTransform().SetLocalScale({scale, scale, scale});
        return *object.GetComponent<Ball>();
    }
    // Launches the ball without a spring, so collisions can be tested on their own. It flies along
    // its turned up direction.
    Ball& ShootBall(engine::Vec2 position, float degrees = 0, float scale = 1) {
        Ball& ball = MakeBall(position, degrees, scale);
        ball.Shot();
        return ball;
    }
    static engine::Vec2 VelocityOf(const Ball& ball) { return ball.GetRigidBody()->Velocity(); }

    // A solid wall that returns a ball at the speed it came (as drawn walls do).
    engine::GameObject& Wall(engine::Vec2 centre, engine::Vec2 size, float degrees = 0) {
        // Gets a collider but no renderer and none of the game's own wall component, so skins and
        // drawing rules play no part in what a ball does here.
        engine::GameObject& wall = Scene().CreateObject("Wall");
        wall.GetTransform().SetPosition(engine::Vec3(centre, 0));
        wall.GetTransform().SetEulerAngles({0, 0, degrees});
        auto& box = wall.AddComponent<engine::BoxCollider2D>();
        box.m_Size = size;
        box.m_Friction = 0;
        box.m_Bounciness = 1;
        return wall;
    }

    // The stage camera: orthographic, 9 x 16 world units around the origin.
    engine::Camera& UseCamera() {
        engine::GameObject& object = Scene().CreateObject("StageCamera");
        object.GetTransform().SetPosition({0, 0, -10});
        auto& camera = object.AddComponent<engine::Camera>();
        camera.m_Orthographic = true;
        // The size is half the height: 8 gives 16 units from top to bottom, and the 540 x 960
        // target makes the width 16 * 540 / 960 = 9.
        camera.m_OrthographicSize = 8;
        camera.SetTargetSize(540, 960);
        // The hook holds a reference that empties when the camera is destroyed, so a late call
        // gets null instead of a dangling pointer.
        StageCamera::find = [reference = engine::Ref<engine::Camera>(camera)] { return reference.Get(); };
        return camera;
    }

    // The player record as start-up loads it, at `level` with ball skin `ballSkin` selected.
    UserDataManager& StartRecord(int32_t level, int32_t ballSkin = 0) {
        // The settings must be written before UserDataInitialize, which takes the level and skin
        // from them.
        engine::SettingsOf(*m_Runtime).SetInt(UserDataManager::CURRENT_STAGE_KEY, level);
        engine::SettingsOf(*m_Runtime).SetInt(UserDataManager::SELECTED_BALL_SKIN_INDEX_KEY, ballSkin);
        auto& record = Scene().CreateObject("Record").AddComponent<UserDataManager>();
        record.UserDataInitialize();
        return record;
    }

    // Names of the sounds played since the last call, in order.
    std::vector<std::string> TakeSounds() {
        // m_SoundsSeen is an index into the backend's list of plays, so taking the new ones
        // removes nothing from that list. A second call with no sound in between returns an empty
        // list.
        std::vector<std::string> sounds;
        const auto& plays = m_Audio->Silent()->RecentPlays();
        for (size_t i = m_SoundsSeen; i < plays.size(); ++i) sounds.push_back(SoundName(plays[i].clip));
        m_SoundsSeen = plays.size();
        return sounds;
    }

    // Declared before the runtime and therefore destroyed after it, so the folder is still there
    // while the runtime shuts down.
    TempFolder m_Content;
    std::unique_ptr<engine::Runtime> m_Runtime;
    // This and m_Audio point to systems obtained from AddGameFrame. The fixture does not own them,
    // and they must not be used after m_Runtime is gone.
    engine::PhysicsWorld* m_Physics = nullptr;
    engine::AudioDevice* m_Audio = nullptr;
    engine::Ref<engine::GameObject> m_BallParent;

private:
    // Strips folder and extension: "sounds/goal_hit.wav" becomes "goal_hit". For the stage sounds
    // this gives back the very name in STAGE_SOUNDS, so tests can compare with the constants. A
    // name without slash or dot is returned whole.
    static std::string SoundName(const std::string& clip) {
        size_t slash = clip.rfind('/');
        std::string file = slash == std::string::npos ? clip : clip.substr(slash + 1);
        return file.substr(0, file.rfind('.'));
    }

    // The test folder gets a copy of the game's own project file, so the runtime starts with the
    // same project settings. A file that cannot be opened gives an empty string.
    static std::string ReadProjectFile() {
        std::ifstream file(engine::DefaultContentRoot() / "project.json", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Writes the template and returns its name, ready for Instantiate. Each entry but the first is
    // preceded by a comma, so the bank list stays valid JSON however many sounds there are.
    std::string ManagersTemplate() {
        std::string banks;
        for (const char* sound : STAGE_SOUNDS)
            banks += std::string(banks.empty() ? "" : ", ") + "\"sounds/banks/" + sound + "\"";
        m_Content.Write("prefabs/Managers.json", R"({"name": "Managers", "components": [
            {"type": "AudioSystem", "fields": {"m_StartupBanks": [)" +
                                                     banks + "]}}]}");
        return "prefabs/Managers";
    }

    void WriteContent() {
        m_Content.Write("project.json", ReadProjectFile());
        // Every sound gets its own clip file named after it, and a bank file pointing to that
        // clip. Sharing one clip would make the recorded plays impossible to tell apart.
        for (const char* sound : STAGE_SOUNDS) {
            WriteWav(m_Content / ("sounds/" + std::string(sound) + ".wav"), 22050, 1, 441);
            m_Content.Write("sounds/banks/" + std::string(sound) + ".json",
                            R"({"m_AudioClip": "sounds/)" + std::string(sound) + R"(.wav"})");
        }
        WriteWav(m_Content / "sounds/goal_hit.wav", 22050, 1, 441);
        m_Content.Write("prefabs/Ball.json", BALL_TEMPLATE);
        m_Content.Write("anim/Still.json", R"({"clips": [{"name": "Still", "length": 0.1, "curves": []}]})");
        m_Content.Write("anim/Spring.json", SPRING_CONTROLLER);
        m_Content.Write("prefabs/Spring.json", SPRING_TEMPLATE);
        m_Content.Write("prefabs/Goal.json", GOAL_TEMPLATE);
        m_Content.Write("anim/Boss.json", BOSS_CONTROLLER);
        m_Content.Write("prefabs/BossGoal.json", BossGoalTemplate());
        // Differs from the boss goal by one added field, so tests of the two kinds compare like
        // with like.
        m_Content.Write("prefabs/SubBossGoal.json", BossGoalTemplate(R"(, "isSubBoss": true)"));
    }

    size_t m_SoundsSeen = 0;
};

}  // namespace keldra::testing
