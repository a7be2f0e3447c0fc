#pragma once
// What the balls, the spring, the goals and the hazards need from classes that stand beside
// them: the stage manager's feature switches, the static callbacks of the in-game and result
// screens, and the stage camera. Each is a small piece that its owner takes over:
//   - StageManager derives from StageManagerSwitches, so StageManager::holdGame and the others
//     name these very values;
//   - UiInGame derives from UiInGameCallbacks and UiResult from UiResultCallbacks, and assign
//     the callbacks when their screens are made;
//   - TreasureBoxController derives from TreasureBoxKeys, whose count the key gauge reads;
//   - the camera manager sets StageCamera::find to hand out its camera.
// Until then a switch keeps its class-use value, an empty callback is skipped, and without a
// camera every object counts as on screen.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace keldra::engine {
class Camera;
}

namespace keldra {

struct StageManagerSwitches {
    // On from the class's own initialisation.
    static inline bool manyBallIs = true;
    static inline bool holdGame = true;
    static inline bool coinIs = false;
    static inline bool tutorialDrawable = false;
    static inline bool stageColorVariation = false;
    // Off until start-up fixes them (all on in every test group).
    static inline bool ballLimit = false;
    static inline bool smallBall = false;
    static inline bool goalOnce = false;
    static inline bool keyIs = false;
    static inline bool goalColorChange = false;
    static inline bool ballHideInGoal = false;
};

struct UiInGameCallbacks {
    // Draws attention to the restart button (the spring has no balls left).
    static inline std::function<void()> retryAnimate;
    // Shows or hides the hint over the shoot control.
    static inline std::function<void(bool)> tutorialOnOff;
    // A key was picked up: the key gauge slides in.
    static inline std::function<void()> keyGet;
};

struct TreasureBoxKeys {
    static constexpr const char* KEY_COUNT_KEY = "keyCount";
    // The keys held; -1 until the first key of the run loads it from the stored settings.
    static inline int32_t keyCount = -1;
};

struct UiResultCallbacks {
    // Adds one to the score of the stage being played.
    static inline std::function<void()> scoreUp;
    // Adds the score counted during the previous stage to the stored total.
    static inline std::function<void()> scoreFin;
};

// A rectangle in viewport units (0..1 over the screen).
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;

    // Lower edges inclusive, upper edges exclusive.
    constexpr bool Contains(engine::Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

struct StageCamera {
    // The camera that shows the stages; empty or returning null while there is none.
    static inline std::function<engine::Camera*()> find;

    static engine::Camera* Get() { return find ? find() : nullptr; }
    // Whether a world point lies inside `rect` of the stage camera's viewport; true without a
    // camera, so nothing is lost for want of one.
    static bool Sees(engine::Vec3 worldPoint, const ViewportRect& rect);
};

}  // namespace keldra
