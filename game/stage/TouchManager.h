#pragma once
// The primary touch, for the few places that only care where one finger is (the garden camera,
// the capture tool). On a phone it reads touch 0; in the development environment (a desktop
// build) it reads the mouse instead, so the same code can be tried without a touch screen.
#include <cstdint>

#include "engine/core/Math.h"

namespace keldra::engine {
class Camera;
class Input;
}  // namespace keldra::engine

namespace keldra {

// The phase of the primary touch. 0 to 4 are the engine's touch phases; None means no touch.
enum class TouchInfo : int32_t {
    None = 99,
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

class TouchManager {
public:
    TouchManager() = delete;

#if defined(__ANDROID__) || defined(KELDRA_PHONE_BUILD)
    static inline bool isDevelopmentEnvironment = false;
#else
    static inline bool isDevelopmentEnvironment = true;
#endif

    // The last touch position read; z is never written by a read.
    static inline engine::Vec3 TouchPosition{};

    // The frame's input the statics read; the input manager binds its runtime's input. Nothing
    // bound reads as no touch at all.
    static void SetInput(const engine::Input* input) {
        ms_Input = input;
    }
    static const engine::Input* GetInput() {
        return ms_Input;
    }

    static TouchInfo GetTouch();
    static engine::Vec3 GetTouchPosition();
    static engine::Vec3 GetTouchWorldPosition(const engine::Camera& camera);
    // The finger of the last touch that began this frame, or 0.
    static int32_t GetTouchID();
    // The position of the touch with this finger: (0, 0, -1) when no touch has it, (0, 0, 0)
    // when nothing touches the screen at all.
    static engine::Vec3 GetTouchPositionID(int32_t id);

private:
    static inline const engine::Input* ms_Input = nullptr;
};

}  // namespace keldra
