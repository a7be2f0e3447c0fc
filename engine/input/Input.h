#pragma once
// What the player's fingers, mouse and keyboard do this frame. Filled once per frame by an
// input source (SDL events on the desktop and phone, a script when headless) before anything
// else runs; read by the UI event system and by game code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace keldra::engine {

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    Vec2 position;       // screen pixels, bottom-left origin
    Vec2 deltaPosition;  // since the previous frame
};

enum class MouseButton { LEFT = 0, RIGHT = 1, MIDDLE = 2 };

class Input {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;

    // Touches of this frame; a finger that ended or was canceled is reported for one frame.
    const std::vector<Touch>& Touches() const { return m_Touches; }
    int TouchCount() const { return static_cast<int>(m_Touches.size()); }
    const Touch* FindTouch(int fingerId) const;

    Vec2 MousePosition() const { return m_MousePosition; }
    bool GetMouseButton(MouseButton button) const { return m_MouseHeld[Index(button)]; }
    bool GetMouseButtonDown(MouseButton button) const { return m_MouseDown[Index(button)]; }
    bool GetMouseButtonUp(MouseButton button) const { return m_MouseUp[Index(button)]; }

    // Keys by SDL key name ("Space", "R", "Escape", "F1"...).
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    // --- written by input sources ---
    // Starts a frame: ended touches are dropped, moved ones become stationary, "down" and
    // "up" flags clear.
    void BeginFrame();
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId, Vec2 position, bool canceled = false);
    void MouseMove(Vec2 position) { m_MousePosition = position; }
    void MouseButtonChange(MouseButton button, bool pressed);
    void KeyChange(std::string_view key, bool pressed);

private:
    static int Index(MouseButton button) { return static_cast<int>(button); }
    Touch* FindMutable(int fingerId);

    std::vector<Touch> m_Touches;
    Vec2 m_MousePosition;
    bool m_MouseHeld[MOUSE_BUTTON_COUNT] = {};
    bool m_MouseDown[MOUSE_BUTTON_COUNT] = {};
    bool m_MouseUp[MOUSE_BUTTON_COUNT] = {};
    std::vector<std::string> m_KeysHeld;
    std::vector<std::string> m_KeysDown;
    std::vector<std::string> m_KeysUp;
};

}  // namespace keldra::engine
