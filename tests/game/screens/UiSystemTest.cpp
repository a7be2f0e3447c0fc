/*
 * Builds a small scene in an engine runtime and checks how UI screens are created, switched,
 * updated and placed on the canvas. The fixture writes one JSON template per test class into a
 * temporary folder, and StartUp turns a list of class names into the manager's setup list, then
 * initialises UiSystem before UiManager. The test screens append the calls they receive to one
 * static list, so a test drives UiSystem and compares that list with an expected sequence. The
 * list and the two singletons are reached statically, so SetUp and TearDown reset them between
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "game/GameComponents.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiSystem.h"
#include "support/TempFolder.h"

namespace keldra {
namespace {

using engine::GameObject;
using engine::Vec2;

// Screens that write every call the UI system makes on them into one shared log.
struct CallLog {
    static inline std::vector<std::string> s_Calls;
};

// The subclasses stay empty because the recorded name comes from the object's dynamic type, not
// from anything a subclass supplies.
class RecordingScreen : public UiObject {
public:
    void UiInitialize() override {
        UiObject::UiInitialize();
        Record("initialize");
    }
    void UiActivate() override { Record("activate"); }
    void UiDeactivate() override { Record("deactivate"); }
    void UiUpdate() override { Record("update"); }

private:
    void Record(const char* call) {
        // typeid on a dereferenced polymorphic object yields the most derived class, so a
        // HomeScreen logs "TestHomeScreen.activate". The lookup result is dereferenced directly,
        // so a new screen class must be added to RegisterTestScreens before any call on it is
        // recorded.
        CallLog::s_Calls.push_back(
            engine::ComponentRegistry::Global().FindByTypeId(std::type_index(typeid(*this)))->Name() + "." +
            call);
    }
};
class HomeScreen : public RecordingScreen {};
class GameScreen : public RecordingScreen {};
class ResultScreen : public RecordingScreen {};
// A component that can be registered by name but does not derive from UiObject, which separates
// "unknown name" from "known name, wrong kind".
class NotAScreen : public engine::Component {};

void RegisterTestScreens() {
    // The registry is global to the process while SetUp runs for every test, and once more per row
    // in the transition test, so the flag keeps each name registered once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<HomeScreen>("TestHomeScreen");
    registry.Register<GameScreen>("TestGameScreen");
    registry.Register<ResultScreen>("TestResultScreen");
    registry.Register<NotAScreen>("TestNotAScreen");
}

std::string ScreenTemplate(const std::string& component) {
    // The component name serves as both object name and component type. The offset of 40 is the
    // one layout value here that later tests look for: it must survive parenting and shows up
    // again in the canvas position of the screen.
    return R"({"name": ")" + component + R"(", "components": [
        {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0],
                                             "m_AnchoredPosition": [0, 40]}},
        {"type": ")" +
           component + R"("}]})";
}

class UiFrameworkTest : public ::testing::Test {
protected:
    // The call list is static, so entries of an earlier test would remain without the clear.
    // Templates are written before the runtime is created on their folder.
    void SetUp() override {
        RegisterGameComponents();
        RegisterTestScreens();
        CallLog::s_Calls.clear();
        for (const char* name : {"TestHomeScreen", "TestGameScreen", "TestResultScreen", "TestNotAScreen"})
            m_Content.Write(std::string("prefabs/screens/") + name + ".json", ScreenTemplate(name));
        // When SetUp is called again on the same fixture, the new runtime is fully built before
        // the assignment destroys the old one.
        m_Runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{m_Content.Path()});
    }
    void TearDown() override {
        // Runs while m_Runtime still exists, because the fixture's members are destroyed only
        // after TearDown.
        UiManager::DestroyInstance();
        UiSystem::DestroyInstance();
    }

    // The main scene's share of the UI: a canvas, a camera, the manager and its setup list; then
    // the start-up order of the entry object.
    void StartUp(const std::vector<std::string>& classNames) {
        std::string setups;
        for (const std::string& name : classNames) {
            if (!setups.empty()) setups += ", ";
            // No template is written for "Missing", so its entry points at the TestHomeScreen
            // file. The class name is then the only thing wrong with it, and the logged error can
            // be tied to the name.
            std::string file = name == "Missing" ? "TestHomeScreen" : name;
            setups += R"({"m_ClassName": ")" + name + R"(", "m_UiObjectTemplate": "prefabs/screens/)" + file +
                      R"("})";
        }
        auto scene = m_Runtime->Templates().ParseText(R"({"objects": [
            {"name": "Camera", "position": [0, 0, -10], "components": [
                {"type": "Camera", "fields": {"m_Orthographic": true, "m_OrthographicSize": 8}}]},
            {"name": "Canvas", "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}},
                {"type": "Canvas"}]},
            {"name": "Managers", "components": [
                {"type": "UiManager", "fields": {"m_CanvasTransform": "Canvas", "m_CanvasRectTransform": "Canvas",
                                                 "m_UiCamera": "Camera", "m_UiObjectSetupList": [)" +
                                                          setups + R"(]}}]}]})",
                                                      "Main.json");
        ASSERT_TRUE(scene) << scene.ErrorMessage();
        engine::InstantiateAll(m_Runtime->GetScene(), *scene.Value());
        // UiSystem is not part of the JSON. It is added and initialised first, so that it already
        // exists when the manager's UiInitialize works through the setup list; afterwards its
        // registered types reflect that list.
        m_Runtime->GetScene().Find("Managers")->AddComponent<UiSystem>().UiInitialize();
        UiManager::GetInstance()->UiInitialize();
    }
    // Dereferences the instance, so it is valid only after StartUp.
    UiSystem& Ui() { return *UiSystem::GetInstance(); }

    // Declared before m_Runtime and therefore destroyed after it, so the folder object outlives
    // the runtime that was given its path.
    keldra::testing::TempFolder m_Content;
    std::unique_ptr<engine::Runtime> m_Runtime;
};

using Calls = std::vector<std::string>;

TEST_F(UiFrameworkTest, StartUpCreatesEveryScreenInactiveUnderTheCanvasInListOrder) {
    // Game comes before Home here, unlike in RegisterTestScreens, so the expected order can only
    // come from the setup list.
    StartUp({"TestGameScreen", "TestHomeScreen", "TestResultScreen"});
    EXPECT_EQ(Ui().RegisteredTypes(), (UiSystem::Types<GameScreen, HomeScreen, ResultScreen>()));
    GameObject* canvas = m_Runtime->GetScene().Find("Canvas");
    // The casts give the braced list one common element type; two different screen pointers would
    // not deduce.
    for (UiObject* screen : {static_cast<UiObject*>(Ui().GetUiObject<HomeScreen>()),
                             static_cast<UiObject*>(Ui().GetUiObject<ResultScreen>())}) {
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
        EXPECT_FALSE(screen->IsInitialized());
        EXPECT_FALSE(screen->IsActive());
        EXPECT_EQ(screen->GetGameObject().ParentObject(), canvas);
        EXPECT_EQ(engine::RectTransform::Find(screen->GetGameObject())->AnchoredPosition(), (Vec2{0, 40}))
            << "the template's layout inside the canvas is kept";
    }
    EXPECT_TRUE(CallLog::s_Calls.empty()) << "nothing runs before the first activation";
}

// Rows: transitions run in order from a fresh start, then the calls they made.
struct TransitionCase {
    const char* name;
    std::vector<std::pair<UiTypeList, UiTypeList>> transitions;  // (activate, deactivate)
    Calls expected;
};

TEST_F(UiFrameworkTest, TransitionsRunDeactivationsFirstAndInitialiseLazily) {
    // In the row with the crossed lists, the first transition brings up Home and Game. The second
    // one takes down Game, then Home, in the order of its deactivate list, and only then
    // activates. Result is new and gets initialize plus activate, while Home was initialised
    // before and gets activate alone.
    const std::vector<TransitionCase> cases = {
        {"first activation initialises just before activating",
         {{UiSystem::Types<HomeScreen, GameScreen>(), {}}},
         {"TestHomeScreen.initialize", "TestHomeScreen.activate", "TestGameScreen.initialize",
          "TestGameScreen.activate"}},
        {"activating twice initialises and activates once",
         {{UiSystem::Types<HomeScreen>(), {}}, {UiSystem::Types<HomeScreen>(), {}}},
         {"TestHomeScreen.initialize", "TestHomeScreen.activate"}},
        {"deactivating a screen never activated calls nothing",
         {{{}, UiSystem::Types<HomeScreen, GameScreen>()}},
         {}},
        {"both lists naming one screen deactivate it and activate it again",
         {{UiSystem::Types<HomeScreen>(), {}},
          {UiSystem::Types<HomeScreen>(), UiSystem::Types<HomeScreen>()}},
         {"TestHomeScreen.initialize", "TestHomeScreen.activate", "TestHomeScreen.deactivate",
          "TestHomeScreen.activate"}},
        {"every deactivation comes before any activation, each list in its order",
         {{UiSystem::Types<HomeScreen, GameScreen>(), {}},
          {UiSystem::Types<ResultScreen, HomeScreen>(), UiSystem::Types<GameScreen, HomeScreen>()}},
         {"TestHomeScreen.initialize", "TestHomeScreen.activate", "TestGameScreen.initialize",
          "TestGameScreen.activate", "TestGameScreen.deactivate", "TestHomeScreen.deactivate",
          "TestResultScreen.initialize", "TestResultScreen.activate", "TestHomeScreen.activate"}},
        {"types without a screen are skipped",
         {{UiSystem::Types<NotAScreen, HomeScreen>(), UiSystem::Types<NotAScreen>()}},
         {"TestHomeScreen.initialize", "TestHomeScreen.activate"}},
    };
    for (const TransitionCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Initialised and active states last as long as the screens, so each row needs new ones.
        // The fixture steps are run by hand for that, and the framework still runs its own SetUp
        // before the first row and TearDown after the last.
        TearDown();
        SetUp();
        StartUp({"TestHomeScreen", "TestGameScreen", "TestResultScreen"});
        for (const auto& [activate, deactivate] : row.transitions)
            Ui().ExecuteTransition(activate, deactivate);
        EXPECT_EQ(CallLog::s_Calls, row.expected);
    }
}

TEST_F(UiFrameworkTest, OnlyActiveScreensAreUpdatedInRegistryOrder) {
    StartUp({"TestResultScreen", "TestHomeScreen", "TestGameScreen"});
    // Activation order (Game, Result, Home) differs from list order (Result, Home, Game). With
    // Home taken down again, the updates must come as Result, Game, which rules out activation
    // order.
    Ui().ExecuteTransition(UiSystem::Types<GameScreen, ResultScreen, HomeScreen>(), {});
    Ui().ExecuteTransition({}, UiSystem::Types<HomeScreen>());
    // Drops the initialize, activate and deactivate entries of the two transitions, leaving just
    // what UiUpdate causes.
    CallLog::s_Calls.clear();
    Ui().UiUpdate();
    EXPECT_EQ(CallLog::s_Calls, (Calls{"TestResultScreen.update", "TestGameScreen.update"}));
}

TEST_F(UiFrameworkTest, UnknownClassNameIsLoggedAndTheFollowingScreensAreStillCreated) {
    // Must exist before StartUp, because the errors are logged while the screens are being
    // created.
    engine::ScopedLogCapture log;
    StartUp({"TestHomeScreen", "Missing", "TestNotAScreen", "TestResultScreen"});
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::ERROR) errors.push_back(line.text);
    // A name absent from the registry and a registered component that is no screen end in the same
    // message, with the class name appended directly.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"UiManager:CreateUiObject:存在しないクラス名ですMissing",
                                        "UiManager:CreateUiObject:存在しないクラス名ですTestNotAScreen"}));
    EXPECT_EQ(Ui().RegisteredTypes(), (UiSystem::Types<HomeScreen, ResultScreen>()));
    EXPECT_EQ(Ui().GetUiObject<GameScreen>(), nullptr) << "an unregistered screen is nothing";
    // GameScreen has a class and a template but was not in the setup list, so the transition
    // passes over it and still reaches ResultScreen.
    Ui().ExecuteTransition(UiSystem::Types<GameScreen, ResultScreen>(), {});
    EXPECT_EQ(CallLog::s_Calls, (Calls{"TestResultScreen.initialize", "TestResultScreen.activate"}));
}

TEST_F(UiFrameworkTest, AClassListedTwiceKeepsTheFirstScreenAndSaysSo) {
    engine::ScopedLogCapture log;
    StartUp({"TestHomeScreen", "TestHomeScreen"});
    EXPECT_TRUE(log.Contains("TestHomeScreen is registered already"));
    EXPECT_EQ(Ui().RegisteredTypes().size(), 1u);
    HomeScreen* registered = Ui().GetUiObject<HomeScreen>();
    ASSERT_NE(registered, nullptr);
    // The count alone cannot tell which of the two objects was kept. Comparing transform addresses
    // with the canvas's first child shows it is the one from the first entry.
    EXPECT_EQ(m_Runtime->GetScene().Find("Canvas")->GetTransform().Children().front(),
              &registered->GetTransform());
}

TEST_F(UiFrameworkTest, CanvasPositionsOfWorldPointsAndOfUiElements) {
    StartUp({"TestHomeScreen"});
    UiManager& manager = *UiManager::GetInstance();
    // The camera sees 16 m over the 960-pixel screen and the canvas fits it at 1080 x 1920; canvas
    // positions count from the canvas' bottom-left corner.
    auto* canvas = m_Runtime->GetScene().Find("Canvas")->GetComponent<engine::Canvas>();
    // At 540 x 960 an orthographic half height of 8 gives a half width of 8 * 540 / 960 = 4.5, so
    // the world point (4.5, 8) is the top right corner and lands on (1080, 1920).
    canvas->SetScreenSize({540, 960});
    Vec2 centre = manager.ConvertToCanvasPosition(engine::Vec3{0, 0, 0});
    EXPECT_NEAR(centre.x, 540, 0.1f);
    EXPECT_NEAR(centre.y, 960, 0.1f);
    Vec2 topRight = manager.ConvertToCanvasPosition(engine::Vec3{4.5f, 8, 0});
    EXPECT_NEAR(topRight.x, 1080, 0.1f);
    EXPECT_NEAR(topRight.y, 1920, 0.1f);

    engine::RectTransform& screen =
        *engine::RectTransform::Find(Ui().GetUiObject<HomeScreen>()->GetGameObject());
    EXPECT_NEAR(manager.ConvertToCanvasPosition(screen).x, 540, 0.1f);
    // Half the canvas height plus the template's offset: 1920 / 2 + 40 = 1000.
    EXPECT_NEAR(manager.ConvertToCanvasPosition(screen).y, 1000, 0.1f) << "its pivot, 40 above the centre";

    // With the camera, one world unit is 1920 / 16 = 120 canvas units, so (1, 1, 0) would give
    // (660, 1080). The zero result therefore comes from the missing camera.
    manager.m_UiCamera = nullptr;
    EXPECT_EQ(manager.ConvertToCanvasPosition(engine::Vec3{1, 1, 0}), (Vec2{0, 0}))
        << "no camera, no conversion";
}

}  // namespace
}  // namespace keldra
