#pragma once
// A runtime set up the way the game runs a stage for drawing: physics, an input system fed by
// hand, the UI's canvas system, a perspective main camera at z = -10 looking at the x-y plane,
// a drawable box whose front face is the plane z = 0, and the managers attached in start-up
// order with the asset catalogue's wall and pen templates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/GameFrame.h"
#include "game/stage/AssetManager.h"
#include "game/stage/DrawManager.h"
#include "game/stage/DrawingComponents.h"
#include "game/stage/InputManager.h"
#include "game/stage/SlowManager.h"
#include "game/stage/StageObjectLinks.h"
#include "game/stage/TouchManager.h"
#include "game/stage/TutorialManager.h"
#include "game/stage/WallManager.h"

namespace keldra::testing {

// Applies what the test gives it to the frame's input, once.
class HandFedInput final : public engine::InputSource {
public:
    std::function<void(engine::Input&)> m_Next;
    void Feed(engine::Input& input) override {
        auto feed = std::move(m_Next);
        m_Next = nullptr;
        if (feed) feed(input);
    }
};

// The input manager's three callbacks, written down with the frame they came in.
struct StrokeLog {
    struct Entry {
        std::string kind;
        engine::Vec2 position;
        int64_t frame;
    };
    std::vector<Entry> entries;
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Entry& entry : entries) kinds.push_back(entry.kind);
        return kinds;
    }
};

inline constexpr const char* WALL_TEMPLATE = R"({"name": "Wall", "layer": "Wall", "components": [
    {"type": "Wall", "fields": {"m_Collider": ".", "m_Renderer": "."}},
    {"type": "BoxCollider2D", "fields": {"m_Size": [1, 0.2]}},
    {"type": "BoxRenderer", "fields": {"m_Size": [1, 0.2],
        "m_Material": {"colors": {"_Color": "#FF0000", "_HColor": "#00FF00", "_SColor": "#0000FF"}}}}]})";

inline constexpr const char* PEN_TEMPLATE = R"({"name": "Pen", "position": [0, 0, -1], "components": [
    {"type": "PenAnimation", "fields": {"speed": 4, "range": 0}}]})";

class DrawingFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr int DRAWABLE_LAYER = 8;

    DrawingFixture() {
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        RegisterDrawingComponents();
        GameFrameSetup setup;
        auto feed = std::make_unique<HandFedInput>();
        m_Feed = feed.get();
        setup.input = std::move(feed);
        auto frame = AddGameFrame(m_Runtime, std::move(setup));
        EXPECT_TRUE(frame) << frame.ErrorMessage();
        m_Physics = frame->physics;
        m_InputSystem = frame->input;
        m_Canvases = frame->canvas;
        Wall::nowWallTex.clear();
    }

    ~DrawingFixture() override {
        InputManager::s_IsHoldPressed = nullptr;
        UiInGameCallbacks::tutorialOnOff = nullptr;
        Wall::nowWallTex.clear();
        TouchManager::isDevelopmentEnvironment = true;
        InputManager::DestroyInstance();
        WallManager::DestroyInstance();
        TutorialManager::DestroyInstance();
        DrawManager::DestroyInstance();
        SlowManager::DestroyInstance();
        AssetManager::DestroyInstance();
    }

    engine::Scene& GetScene() { return m_Runtime.GetScene(); }

    engine::TemplatePtr Parse(const std::string& text) {
        auto parsed = m_Runtime.Templates().ParseText(text, "test.json");
        EXPECT_TRUE(parsed) << parsed.ErrorMessage();
        return parsed ? parsed.Value() : nullptr;
    }

    // The camera, the drawable surface and the managers, as the game's start-up leaves them.
    void BuildStage() {
        engine::GameObject& cameraObject = GetScene().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        m_Camera = &cameraObject.AddComponent<engine::Camera>();

        engine::GameObject& surface = GetScene().CreateObject("Drawable");
        surface.SetLayer(DRAWABLE_LAYER);
        surface.GetTransform().SetPosition({0, 0, 0.5f});
        surface.AddComponent<engine::BoxCollider3D>().m_Size = {
            4, 14, 1};  // world x in [-2, 2] is on it; the view reaches about 3.2

        engine::GameObject& assetsObject = GetScene().CreateObject("Assets");
        AssetManager& assets = assetsObject.AddComponent<AssetManager>();
        assets.m_WallTemplate = Parse(WALL_TEMPLATE);
        assets.m_PenTemplate = Parse(PEN_TEMPLATE);

        engine::GameObject& managers = GetScene().CreateObject("GameStateManager");
        m_Input = &managers.AddComponent<InputManager>();
        m_Walls = &managers.AddComponent<WallManager>();
        m_Tutorials = &managers.AddComponent<TutorialManager>();
        m_Draw = &managers.AddComponent<DrawManager>();
        m_Slow = &managers.AddComponent<SlowManager>();
        m_Draw->DrawInitialize();
        Step();  // the slow-motion channels start in the manager's first frame
    }

    // One frame; `feed` changes this frame's input.
    void Step(const std::function<void(engine::Input&)>& feed = {}) {
        m_Feed->m_Next = feed;
        m_Runtime.Frame(FRAME);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    int64_t FrameCount() const { return m_Runtime.GetTime().FrameCount(); }

    // Screen pixels of a world point on the drawable plane.
    engine::Vec2 ScreenOf(engine::Vec3 world) const { return m_Camera->WorldToScreenPoint(world).XY(); }

    void Down(engine::Vec3 world, int finger = 0) {
        Step([&](engine::Input& input) { input.TouchDown(finger, ScreenOf(world)); });
    }
    void Move(engine::Vec3 world, int finger = 0) {
        Step([&](engine::Input& input) { input.TouchMove(finger, ScreenOf(world)); });
    }
    void Up(int finger = 0) {
        Step([&](engine::Input& input) {
            const engine::Touch* touch = input.FindTouch(finger);
            input.TouchUp(finger, touch != nullptr ? touch->position : engine::Vec2{});
        });
    }
    // Down at `from`, a move to `to`, up: a whole stroke over three frames.
    void Stroke(engine::Vec3 from, engine::Vec3 to) {
        Down(from);
        Move(to);
        Up();
    }

    float TimeScale() const { return m_Runtime.GetTime().TimeScale(); }
    float Channel(SlowManager::E_SLOW_CHANNEL channel) const { return m_Slow->GetChannel(channel); }

    engine::Runtime m_Runtime;
    engine::PhysicsWorld* m_Physics = nullptr;
    engine::InputSystem* m_InputSystem = nullptr;
    HandFedInput* m_Feed = nullptr;
    engine::CanvasSystem* m_Canvases = nullptr;
    engine::Camera* m_Camera = nullptr;
    InputManager* m_Input = nullptr;
    WallManager* m_Walls = nullptr;
    TutorialManager* m_Tutorials = nullptr;
    DrawManager* m_Draw = nullptr;
    SlowManager* m_Slow = nullptr;
};

}  // namespace keldra::testing
