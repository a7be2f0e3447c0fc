#pragma once
// A runtime over the game's own content folder, for tests of behaviour that the shipped prefabs
// and stages decide (a trigger, a sound, a clip, an interval): physics, tweens, animation and
// silent audio, one fixed step per frame of 0.02 s, and the class-wide switches at their running
// values for the test (their class-use values come back afterwards).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameComponents.h"
#include "game/player/PlayerHooks.h"
#include "game/player/UserDataManager.h"
#include "game/stage/Ball.h"
#include "game/stage/BallManager.h"
#include "game/stage/Goal.h"
#include "game/stage/Spring.h"
#include "game/stage/StageObjectComponents.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra::testing {

class ShippedContentFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 0.02;

    ShippedContentFixture() {
        RegisterGameComponents();
        m_Runtime = std::make_unique<engine::Runtime>();
        m_Runtime->AddSystem(std::make_unique<engine::PhysicsWorld>());
        m_Runtime->AddSystem(std::make_unique<engine::TweenSystem>(*m_Runtime));
        m_Runtime->AddSystem(std::make_unique<engine::AnimationSystem>(*m_Runtime));
        m_Audio = &m_Runtime->AddSystem(
            std::make_unique<engine::AudioDevice>(*m_Runtime, engine::AudioOutput::SILENT));
        SetSwitches(true);
        Scene().CreateObject("BallParent").AddComponent<BallParent>();
    }

    ~ShippedContentFixture() override {
        UserDataManager::DestroyInstance();
        m_Runtime.reset();
        SetSwitches(false);
        Goal::nowGoal = nullptr;
        Spring::nowSpringPosition = nullptr;
        BallParent::ballParent = nullptr;
        PlayerHooks::Reset();
    }

    engine::Scene& Scene() { return m_Runtime->GetScene(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_Runtime->Frame(FRAME);
    }

    engine::GameObject& Spawn(const std::string& name, engine::Vec2 position = {}, float degrees = 0) {
        auto loaded = m_Runtime->Templates().Load(name);
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        engine::GameObject& object =
            loaded ? engine::Instantiate(Scene(), *loaded.Value()) : Scene().CreateObject("missing " + name);
        object.GetTransform().SetPosition(engine::Vec3(position, 0));
        object.GetTransform().SetEulerAngles({0, 0, degrees});
        return object;
    }

    // The main scene's camera: orthographic, 8 units up and down from the origin.
    engine::Camera& AddMainCamera() {
        engine::GameObject& view = Scene().CreateObject("Main Camera");
        view.SetTag("MainCamera");
        view.GetTransform().SetPosition({0, 0, -10});
        auto& camera = view.AddComponent<engine::Camera>();
        camera.m_Orthographic = true;
        camera.m_OrthographicSize = 8;
        return camera;
    }

    // A shipped ball at `position` flying along its up direction turned by `degrees`, at the size
    // the spring gives shot balls.
    Ball& Shoot(engine::Vec2 position, float degrees) {
        engine::GameObject& object = Spawn("prefabs/Ball", position, degrees);
        object.GetTransform().SetLocalScale({SHOT_SCALE, SHOT_SCALE, SHOT_SCALE});
        Ball& ball = *object.GetComponent<Ball>();
        ball.Shot();
        return ball;
    }

    // The player record at `level`, as start-up loads it.
    UserDataManager& StartRecord(int32_t level) {
        UserDataManager::DestroyInstance();
        engine::SettingsOf(*m_Runtime).SetInt(UserDataManager::CURRENT_STAGE_KEY, level);
        auto& record = Scene().CreateObject("Record").AddComponent<UserDataManager>();
        record.UserDataInitialize();
        return record;
    }

    const std::deque<engine::SilentAudioBackend::PlayRecord>& Plays() const {
        return m_Audio->Silent()->RecentPlays();
    }

    static engine::GameObject* Part(engine::GameObject& root, const std::string& path) {
        engine::Transform* found = root.GetTransform().Find(path);
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }

    static constexpr float SHOT_SCALE = 0.3f;

    std::unique_ptr<engine::Runtime> m_Runtime;
    engine::AudioDevice* m_Audio = nullptr;

private:
    static void SetSwitches(bool running) {
        StageManagerSwitches::ballLimit = running;
        StageManagerSwitches::smallBall = running;
        StageManagerSwitches::goalOnce = running;
        StageManagerSwitches::keyIs = running;
        StageManagerSwitches::goalColorChange = running;
        StageManagerSwitches::ballHideInGoal = running;
        StageManagerSwitches::coinIs = running;
        StageManagerSwitches::stageColorVariation = running;
        if (running) ApplyStageObjectSwitches();
        if (!running) {
            Ball::orbitSupport = false;
            Ball::suppAngle = 15;
            Goal::keyLong = false;
            Spring::autoBall = true;
            Spring::hold = false;
        }
    }
};

}  // namespace keldra::testing
