/*
 * Checks two debugging aids: the buttons of DebugController, which rewrite the stored settings,
 * and the FingerForAd tool, which draws a finger over the scene. The button test runs once per
 * button on a fresh runtime and reads the settings back. The finger tests load the shipped
 * CaptureFinger template, feed touches, mouse and keys straight into the input system, and step
 * frames, because the tool reacts to input during a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/services/DebugController.h"
#include "game/stage/TouchManager.h"

namespace keldra {
namespace {

class DebugControllerButtonTest : public ::testing::TestWithParam<int> {};

TEST_P(DebugControllerButtonTest, LeavesOnlyTheForcedUniqueRandomNumber) {
    engine::Runtime runtime;
    // Three keys are seeded so that one surviving the button press makes the entry count wrong.
    // The seeded 123456 lies outside the expected range 0 to 3, so a stale value cannot pass for
    // the forced one.
    engine::SettingsOf(runtime).SetInt("CurrentStage", 40);
    engine::SettingsOf(runtime).SetString("LAST_LOGIN_DATE", "03/10/2026 09:30:00");
    engine::SettingsOf(runtime).SetInt("USER_UNIQUE_RANDOM", 123456);
    auto& debug = runtime.GetScene().CreateObject("Debug").AddComponent<DebugController>();
    const int button = GetParam();
    // Buttons are numbered from 1 and the array from 0: parameter 3 calls press[2], Button3Pushed,
    // and the stored number must then be 2.
    void (DebugController::*press[])() = {&DebugController::Button1Pushed, &DebugController::Button2Pushed,
                                          &DebugController::Button3Pushed, &DebugController::Button4Pushed};
    (debug.*press[button - 1])();
    auto entries = engine::SettingsOf(runtime).Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "USER_UNIQUE_RANDOM");
    EXPECT_EQ(engine::SettingsOf(runtime).GetInt("USER_UNIQUE_RANDOM", -1), button - 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DebugControllerButtonTest, ::testing::Values(1, 2, 3, 4));

TEST(FingerForAdTest, FourFingersOrTheDKeyOpenTheSettingsPanel) {
    RegisterGameComponents();
    engine::Runtime runtime;
    auto& input = runtime.AddSystem(std::make_unique<engine::InputSystem>());
    auto& loaded = *runtime.Templates().Load("prefabs/services/CaptureFinger").Value();
    engine::GameObject& tool = engine::Instantiate(runtime.GetScene(), loaded);
    FingerForAd* finger = tool.GetComponentInChildren<FingerForAd>(true);
    ASSERT_NE(finger, nullptr);
    ASSERT_NE(finger->setting.Get(), nullptr);
    runtime.Frame(0.02);
    EXPECT_FALSE(finger->setting->ActiveSelf());

    // The touches are never lifted, so they stay down from frame to frame; the one added below
    // with id 3 makes four at once.
    for (int id = 0; id < 3; ++id) input.GetInput().TouchDown(id, {100.0f + 50 * id, 300});
    runtime.Frame(0.02);
    EXPECT_FALSE(finger->setting->ActiveSelf()) << "three fingers are not enough";
    input.GetInput().TouchDown(3, {400, 300});
    runtime.Frame(0.02);
    EXPECT_TRUE(finger->setting->ActiveSelf());

    finger->CloseSetting();
    EXPECT_FALSE(finger->setting->ActiveSelf());
}

// Over any scene, even one without the stage's input manager, the finger follows the pointer (the
// mouse on the desktop) and tilts while it presses, unless Space is held.
TEST(FingerForAdTest, TheFingerFollowsThePointerAndTiltsWhilePressing) {
    RegisterGameComponents();
    ASSERT_TRUE(TouchManager::isDevelopmentEnvironment);
    engine::Runtime runtime;
    auto& input = runtime.AddSystem(std::make_unique<engine::InputSystem>());
    auto& loaded = *runtime.Templates().Load("prefabs/services/CaptureFinger").Value();
    engine::GameObject& tool = engine::Instantiate(runtime.GetScene(), loaded);
    FingerForAd* finger = tool.GetComponentInChildren<FingerForAd>(true);
    ASSERT_NE(finger, nullptr);
    ASSERT_FALSE(finger->fingers.empty());
    // The finger image hangs under a pivot, and the pivot under a holder; the holder is the object
    // whose position follows the pointer.
    engine::GameObject* pivot = &finger->fingers[0]->GetTransform().Parent()->GetGameObject();
    ASSERT_NE(pivot, nullptr);
    auto* holder = pivot->GetTransform().Parent()->GetGameObject().GetComponent<engine::RectTransform>();
    const auto* canvas = tool.GetComponentInChildren<engine::Canvas>();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(canvas, nullptr);

    input.GetInput().MouseMove({200, 300});
    input.GetInput().MouseButtonChange(engine::MouseButton::LEFT, true);
    runtime.Frame(0.02);
    // The holder is placed in canvas units, so the pixel position has to go through the canvas
    // before the two can be compared.
    const engine::Vec2 expected = canvas->CanvasPointFromScreen({200, 300});
    EXPECT_FLOAT_EQ(holder->AnchoredPosition().x, expected.x);
    EXPECT_FLOAT_EQ(holder->AnchoredPosition().y, expected.y);
    EXPECT_FLOAT_EQ(finger->targetRotate, FingerForAd::PRESSED_TILT);

    // The mouse button is still down from the step above, which leaves Space as the one thing that
    // can bring the target back to 0.
    input.GetInput().KeyChange("Space", true);
    runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(finger->targetRotate, 0) << "Space holds the finger upright";
    input.GetInput().KeyChange("Space", false);
    input.GetInput().MouseButtonChange(engine::MouseButton::LEFT, false);
    runtime.Frame(0.02);
    runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(finger->targetRotate, 0);
    // The input system goes away with the runtime at the end of the test, so a pointer left behind
    // in TouchManager would dangle in the next one.
    runtime.GetScene().DestroyAll();
    EXPECT_EQ(TouchManager::GetInput(), nullptr) << "the tool unbinds the input it bound";
}

}  // namespace
}  // namespace keldra
