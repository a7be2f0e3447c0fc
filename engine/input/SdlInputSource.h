#pragma once
// Input from SDL's events: fingers on touch screens, the mouse, keys. The app's event pump
// hands every event to HandleEvent; they queue until the next frame's PollInput.
//
// Positions become game-area pixels with the origin at the bottom-left (SDL's y runs down;
// the flip happens here and nowhere else). The window belongs to the front end, which tells
// this source where the letterboxed game area sits with SetViewport whenever it changes.
//
// SDL's emulation of a mouse from touches and of touches from the mouse is turned off so that
// one press is never counted twice; mouse events SDL still marks as coming from a touch are
// ignored for the same reason.
#include <SDL_events.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace keldra::engine {

// Where the game's picture sits in the window.
struct GameViewport {
    // The window's size in the units of SDL's mouse events (finger events come as 0..1 of it).
    float windowWidth = 1080;
    float windowHeight = 1920;
    // The letterboxed game area inside the window: left, top, width, height, same units.
    float x = 0;
    float y = 0;
    float width = 1080;
    float height = 1920;
    // The game's own pixel size, which positions are given in.
    float gameWidth = 1080;
    float gameHeight = 1920;
};

class SdlInputSource final : public InputSource {
public:
    // Touches beyond this many at once are ignored.
    static constexpr int MAX_FINGERS = 10;
    // Events queued between two frames; moves in a row are merged first, so only a flood of
    // presses reaches this, and the excess is dropped.
    static constexpr size_t MAX_QUEUED_EVENTS = 1024;

    SdlInputSource();

    // Sets the hints that stop SDL from turning touches into mouse events and back. Called by
    // the constructor; the front end may call it before SDL_Init as well.
    static void DisableEventEmulation();

    // Ignored (with a log line) when the game area or the window has no size.
    void SetViewport(const GameViewport& viewport);
    const GameViewport& Viewport() const { return m_Viewport; }
    // A point in window units (top-left origin) in game pixels (bottom-left origin). Points in
    // the letterbox bars map outside 0..game size; they are kept, not clamped.
    Vec2 ToGamePixels(float windowX, float windowY) const;

    // Takes the events this source understands (returns whether it took it).
    bool HandleEvent(const SDL_Event& event);
    void Feed(Input& input) override;
    size_t QueuedCount() const { return m_Queue.size(); }

private:
    enum class Kind : uint8_t { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, MOUSE_MOVE, MOUSE_BUTTON, KEY, CANCEL_ALL };
    struct Queued {
        Kind kind = Kind::MOUSE_MOVE;
        int finger = 0;
        MouseButton button = MouseButton::LEFT;
        bool pressed = false;
        Vec2 position;
        std::string key;
    };
    struct FingerSlot {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        int id = 0;
    };

    bool HandleFinger(const SDL_TouchFingerEvent& event);
    bool HandleMouseButton(const SDL_MouseButtonEvent& event);
    bool HandleKey(const SDL_KeyboardEvent& event);
    void CancelAll();
    void Enqueue(Queued event);
    // The small, reused id a finger is known by (0 for the first finger down, and so on).
    int FingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate);
    void ReleaseFinger(int id);

    GameViewport m_Viewport;
    std::vector<Queued> m_Queue;
    std::vector<FingerSlot> m_Fingers;
    bool m_ReportedOverflow = false;
};

}  // namespace keldra::engine
