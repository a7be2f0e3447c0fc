#pragma once
// What the player's fingers, mouse and keyboard do this frame. Filled once per frame by an
// input source (SDL events on the desktop and phone, a script when headless) before anything
// else runs; read by the UI event system and by game code.
//
// Nothing the player does is lost between frames. Each frame shows at most one change (down
// or up) per finger, mouse button and key, at the place it happened: what follows a change in
// the same frame waits for the next one. A tap that goes down and up between two frames is
// BEGAN in one frame and ENDED in the next; a click is down in one frame and up in the next.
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
    Vec2 deltaPosition;  // since the previous frame; zero in the frame it began
};

enum class MouseButton { LEFT = 0, RIGHT = 1, MIDDLE = 2 };

class Input {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;
    // Events held back for later frames; past this (a flood), events apply at once.
    static constexpr size_t MAX_WAITING_EVENTS = 256;

    // Touches of this frame; a finger that ended or was canceled is reported for one frame.
    const std::vector<Touch>& Touches() const { return m_Touches; }
    int TouchCount() const { return static_cast<int>(m_Touches.size()); }
    const Touch* FindTouch(int fingerId) const;

    Vec2 MousePosition() const { return m_MousePosition; }
    // How far the mouse moved since the previous frame.
    Vec2 MouseDelta() const { return m_MouseDelta; }
    bool GetMouseButton(MouseButton button) const { return Read(m_MouseHeld, button); }
    bool GetMouseButtonDown(MouseButton button) const { return Read(m_MouseDown, button); }
    bool GetMouseButtonUp(MouseButton button) const { return Read(m_MouseUp, button); }

    // Keys by SDL key name ("Space", "R", "Escape", "F1"...).
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    // --- written by input sources ---
    // Starts a frame: ended touches are dropped, moved ones become stationary, "down" and
    // "up" flags clear, then the events held back from the previous frame apply.
    void BeginFrame();
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId, Vec2 position, bool canceled = false);
    void MouseMove(Vec2 position);
    void MouseButtonChange(MouseButton button, bool pressed);
    void KeyChange(std::string_view key, bool pressed);
    // The app lost the player's attention (focus gone, sent to the background): every touch
    // is canceled and every button and key released, so nothing stays held.
    void CancelAll();
    // Events waiting for a later frame.
    size_t WaitingEventCount() const { return m_Waiting.size(); }

private:
    enum class EventKind : uint8_t {
        TOUCH_DOWN,
        TOUCH_MOVE,
        TOUCH_UP,
        TOUCH_CANCEL,
        MOUSE_MOVE,
        MOUSE_BUTTON,
        KEY
    };
    struct Event {
        EventKind kind = EventKind::MOUSE_MOVE;
        int fingerId = 0;
        MouseButton button = MouseButton::LEFT;
        bool pressed = false;
        Vec2 position;
        std::string key;
    };
    static bool IsTouch(EventKind kind) { return kind <= EventKind::TOUCH_CANCEL; }
    static bool IsMouse(EventKind kind) {
        return kind == EventKind::MOUSE_MOVE || kind == EventKind::MOUSE_BUTTON;
    }
    static int Index(MouseButton button) { return static_cast<int>(button); }
    static bool Read(const bool (&flags)[MOUSE_BUTTON_COUNT], MouseButton button) {
        int index = Index(button);
        return index >= 0 && index < MOUSE_BUTTON_COUNT && flags[index];
    }

    void Submit(Event event);
    bool MustWait(const Event& event) const;
    bool SameChannelWaiting(const Event& event) const;
    bool ChangedThisFrame(const Event& event) const;
    void Apply(const Event& event);
    void ApplyTouchDown(int fingerId, Vec2 position);
    void ApplyTouchMove(int fingerId, Vec2 position);
    void ApplyTouchUp(int fingerId, Vec2 position, bool canceled);
    void ApplyMouseMove(Vec2 position);
    void ApplyMouseButton(MouseButton button, bool pressed);
    void ApplyKey(const std::string& key, bool pressed);
    Touch* FindLive(int fingerId);

    std::vector<Touch> m_Touches;
    Vec2 m_MousePosition;
    Vec2 m_MouseDelta;
    bool m_MouseSeen = false;
    bool m_MouseHeld[MOUSE_BUTTON_COUNT] = {};
    bool m_MouseDown[MOUSE_BUTTON_COUNT] = {};
    bool m_MouseUp[MOUSE_BUTTON_COUNT] = {};
    std::vector<std::string> m_KeysHeld;
    std::vector<std::string> m_KeysDown;
    std::vector<std::string> m_KeysUp;
    std::vector<Event> m_Waiting;  // in arrival order
    bool m_ReportedFlood = false;
};

}  // namespace keldra::engine
