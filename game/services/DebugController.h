#pragma once
// Developer tools, present only with --debug-tools (their templates are added to every scene).
//
// DebugController: four buttons that wipe the stored settings and force the player's unique
// random number to 0..3, so each test group can be tried on one device from the next launch.
//
// FingerForAd: a capture aid for promotional videos. A pointing finger follows the touch and
// tilts while the screen is pressed; more than three touches or the D key open its settings panel
// (finger on or off, design, smoothing, background colour, level reset).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace keldra::engine {
class Input;
}

namespace keldra {

class DebugController : public engine::Component {
public:
    void Start() override;
    void Button1Pushed() { ResetWithGroup(0); }
    void Button2Pushed() { ResetWithGroup(1); }
    void Button3Pushed() { ResetWithGroup(2); }
    void Button4Pushed() { ResetWithGroup(3); }

private:
    void ResetWithGroup(int uniqueRandom);
};

class FingerForAd : public engine::Component {
public:
    // Tilt in degrees while one finger presses (and Space is not held).
    static constexpr float PRESSED_TILT = 20.0f;
    static constexpr float START_CLEAN_UP_DELAY = 1.5f;
    // Turns the in-game hold hint on or off (the in-game screen's tutorialOnOff); empty until the
    // in-game screen exists.
    static inline std::function<void(bool)> s_TutorialOnOff;

    // The designs; all share one parent (the tilt pivot), whose parent is the finger holder.
    std::vector<engine::Ref<engine::GameObject>> fingers;
    engine::Ref<engine::GameObject> setting;
    bool smooth = false;
    engine::Vec3 targetPosition{0, 0, 0};
    float targetRotate = 0;
    int fingerIndex = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void CloseSetting();
    void FingerOnOff();
    void FingerDesign();
    void SmoothOnOff();
    void LevelReset();
    void LevelNext();

private:
    void StartCleanUp();
    engine::GameObject* TiltPivot() const;
    engine::GameObject* Holder() const;
    void MoveHolder();

    // The frame's input, bound to the touch statics when no stage input manager did (the tool
    // works over any scene); unbound again when the tool goes.
    const engine::Input* m_BoundTouchInput = nullptr;
};

// Registers the services' components (ServiceComponents.cpp), so content can name them.
void RegisterServiceComponents();

}  // namespace keldra
