/*
 * Answers every touch query from one of two sources, picked on each call by
 * isDevelopmentEnvironment: the mouse, or the input's touch list. All queries read the input bound
 * through SetInput and fall back to their no-touch values without one. Positions stay in screen
 * space until GetTouchWorldPosition passes them through a camera.
 */
#include "game/stage/TouchManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace keldra {

namespace {
using engine::MouseButton;

// Down is tested before held, so the frame of the press reads as Began even if the button already
// counts as held. A held button reads as Moved even when the mouse rests.
TouchInfo MouseTouch(const engine::Input& input) {
    if (input.GetMouseButtonDown(MouseButton::LEFT)) return TouchInfo::Began;
    if (input.GetMouseButton(MouseButton::LEFT)) return TouchInfo::Moved;
    if (input.GetMouseButtonUp(MouseButton::LEFT)) return TouchInfo::Ended;
    return TouchInfo::None;
}

// Mouse reads do not come through here, so they leave TouchPosition as it was.
engine::Vec3 StoreTouchPosition(engine::Vec2 position) {
    TouchManager::TouchPosition.x = position.x;
    TouchManager::TouchPosition.y = position.y;
    return TouchManager::TouchPosition;
}
}  // namespace

TouchInfo TouchManager::GetTouch() {
    if (ms_Input == nullptr) return TouchInfo::None;
    if (isDevelopmentEnvironment) return MouseTouch(*ms_Input);
    if (ms_Input->TouchCount() == 0) return TouchInfo::None;
    // The cast goes by number alone, so renumbering either enum would silently change the phases.
    return static_cast<TouchInfo>(ms_Input->Touches().front().phase);
}

engine::Vec3 TouchManager::GetTouchPosition() {
    if (ms_Input == nullptr) return {};
    if (isDevelopmentEnvironment) {
        if (GetTouch() == TouchInfo::None) return {};
        return {ms_Input->MousePosition(), 0};
    }
    if (ms_Input->TouchCount() == 0) return {};
    return StoreTouchPosition(ms_Input->Touches().front().position);
}

engine::Vec3 TouchManager::GetTouchWorldPosition(const engine::Camera& camera) {
    return camera.ScreenToWorldPoint(GetTouchPosition());
}

int32_t TouchManager::GetTouchID() {
    if (ms_Input == nullptr || isDevelopmentEnvironment) return 0;
    int32_t id = 0;
    for (const engine::Touch& touch : ms_Input->Touches()) {
        // When two fingers land in the same frame, the later one in the list wins.
        if (touch.phase == engine::TouchPhase::BEGAN) id = touch.fingerId;
    }
    return id;
}

engine::Vec3 TouchManager::GetTouchPositionID(int32_t id) {
    if (ms_Input == nullptr) return {};
    if (isDevelopmentEnvironment) return GetTouchPosition();
    if (ms_Input->TouchCount() == 0) return {};
    if (const engine::Touch* touch = ms_Input->FindTouch(id)) return StoreTouchPosition(touch->position);
    return {0, 0, -1};
}

}  // namespace keldra
