/*
 * SDL events become calls on Input in two stages. HandleEvent passes each event to a handler that
 * converts its position, looks up its finger id or key name and queues a record through Enqueue;
 * Feed later replays the queue in arrival order and empties it. The finger table changes while
 * events are queued, not while they are fed, so an id may already belong to another finger before
 * Input hears of the first one's lift. Positions use the viewport in force when the event is
 * handled; a later SetViewport does not alter queued records.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL_hints.h>
#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
// Other buttons, such as the side ones, give nullopt, and HandleMouseButton then reports the event
// as not taken.
std::optional<MouseButton> ToMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::LEFT;
        case SDL_BUTTON_RIGHT:
            return MouseButton::RIGHT;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::MIDDLE;
        default:
            return std::nullopt;
    }
}
}  // namespace

SdlInputSource::SdlInputSource() {
    DisableEventEmulation();
}

// The hints hold for the whole process, not for one source. An environment variable of the same
// name overrides SDL_SetHint, so the SDL_TOUCH_MOUSEID checks on the mouse paths still matter.
void SdlInputSource::DisableEventEmulation() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInputSource::SetViewport(const GameViewport& viewport) {
    // Negating the whole test also rejects NaN sizes, which fail every comparison. ToGamePixels
    // divides by width and height, so the previous viewport has to stay when the new one is
    // refused.
    if (!(viewport.width > 0 && viewport.height > 0 && viewport.windowWidth > 0 &&
          viewport.windowHeight > 0 && viewport.gameWidth > 0 && viewport.gameHeight > 0)) {
        LogWarning("input: a game viewport without a size was ignored");
        return;
    }
    m_Viewport = viewport;
}

// With a 540 by 960 area at left 0, top 120 and a 1080 by 1920 game, window point (270, 360) gives
// x = 270 * 1080 / 540 = 540 and 240 * 1920 / 960 = 480 from the top, so y = 1920 - 480 = 1440.
Vec2 SdlInputSource::ToGamePixels(float windowX, float windowY) const {
    const GameViewport& view = m_Viewport;
    float x = (windowX - view.x) * view.gameWidth / view.width;
    float yFromTop = (windowY - view.y) * view.gameHeight / view.height;
    return {x, view.gameHeight - yFromTop};
}

bool SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(event.tfinger);
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            Enqueue({Kind::MOUSE_MOVE,
                     0,
                     {},
                     false,
                     ToGamePixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                     {}});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return HandleMouseButton(event.button);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(event.key);
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            CancelAll();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll();
            return true;
        default:
            return false;
    }
}

bool SdlInputSource::HandleFinger(const SDL_TouchFingerEvent& event) {
    bool down = event.type == SDL_FINGERDOWN;
    // Only a down may claim a new id; a motion or an up has to find the one its finger already
    // holds.
    int id = FingerIdFor(event.touchId, event.fingerId, down);
    if (id < 0) return false;  // a finger we never saw go down, or one too many
    Vec2 position = ToGamePixels(event.x * m_Viewport.windowWidth, event.y * m_Viewport.windowHeight);
    Kind kind = down ? Kind::TOUCH_DOWN : event.type == SDL_FINGERUP ? Kind::TOUCH_UP : Kind::TOUCH_MOVE;
    Enqueue({kind, id, {}, down, position, {}});
    // Freed only after the up is queued under this id. A new finger may take the id within the
    // same frame, and queue order still puts the old up before the new down.
    if (kind == Kind::TOUCH_UP) ReleaseFinger(id);
    return true;
}

bool SdlInputSource::HandleMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID) return false;
    std::optional<MouseButton> button = ToMouseButton(event.button);
    if (!button) return false;
    Vec2 position = ToGamePixels(static_cast<float>(event.x), static_cast<float>(event.y));
    Enqueue({Kind::MOUSE_BUTTON, 0, *button, event.type == SDL_MOUSEBUTTONDOWN, position, {}});
    return true;
}

bool SdlInputSource::HandleKey(const SDL_KeyboardEvent& event) {
    if (event.repeat != 0) return true;  // held keys stay held; repeats are not new presses
    // SDL returns its name in a buffer it reuses, so it is copied at once.
    std::string name = SDL_GetKeyName(event.keysym.sym);
    if (name.empty()) return false;
    Enqueue({Kind::KEY, 0, {}, event.type == SDL_KEYDOWN, {}, std::move(name)});
    return true;
}

// Fingers down when the app loses focus never send their up.
void SdlInputSource::CancelAll() {
    // A finger still on the glass is unknown from here on: its motion and up are refused until it
    // goes down again.
    m_Fingers.clear();
    // Queued rather than applied at once, so events that arrived earlier in the frame are still
    // fed first.
    Enqueue({Kind::CANCEL_ALL, 0, {}, false, {}, {}});
}

void SdlInputSource::Enqueue(Queued event) {
    bool isMove = event.kind == Kind::TOUCH_MOVE || event.kind == Kind::MOUSE_MOVE;
    if (isMove && !m_Queue.empty()) {
        Queued& last = m_Queue.back();
        // Only the newest record is compared, so a move never jumps ahead of a press or another
        // finger's move. Moves of fingers 0, 0, 1, 0 leave three records: 0, 1, 0.
        if (last.kind == event.kind && last.finger == event.finger) {
            last.position = event.position;  // only where it got to matters
            return;
        }
    }
    // Tested after merging, so a full queue that ends in a move still takes newer positions for
    // it.
    if (m_Queue.size() >= MAX_QUEUED_EVENTS) {
        if (!m_ReportedOverflow)
            LogWarning("input: more than ", MAX_QUEUED_EVENTS, " events in one frame; the rest are dropped");
        // Never cleared, so a source logs the overflow once in its lifetime.
        m_ReportedOverflow = true;
        return;
    }
    m_Queue.push_back(std::move(event));
}

void SdlInputSource::Feed(Input& input) {
    for (const Queued& event : m_Queue) {
        switch (event.kind) {
            case Kind::TOUCH_DOWN:
                input.TouchDown(event.finger, event.position);
                break;
            case Kind::TOUCH_MOVE:
                input.TouchMove(event.finger, event.position);
                break;
            case Kind::TOUCH_UP:
                input.TouchUp(event.finger, event.position);
                break;
            case Kind::MOUSE_MOVE:
                input.MouseMove(event.position);
                break;
            case Kind::MOUSE_BUTTON:
                // The mouse is placed first so that the button changes where the event happened,
                // even if no motion event led there.
                input.MouseMove(event.position);
                input.MouseButtonChange(event.button, event.pressed);
                break;
            case Kind::KEY:
                input.KeyChange(event.key, event.pressed);
                break;
            case Kind::CANCEL_ALL:
                input.CancelAll();
                break;
        }
    }
    m_Queue.clear();
}

// A finger is known by device and finger id together. A new one gets the lowest free id: with 0, 1
// and 2 down, lifting 1 makes the next finger 1 again.
int SdlInputSource::FingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate) {
    for (const FingerSlot& slot : m_Fingers) {
        if (slot.touch == touch && slot.finger == finger) return slot.id;
    }
    if (!allocate || static_cast<int>(m_Fingers.size()) >= MAX_FINGERS) return -1;
    int id = 0;
    // Fewer than MAX_FINGERS slots are in use here, so the search ends at 9 at the latest.
    while (std::any_of(m_Fingers.begin(), m_Fingers.end(),
                       [id](const FingerSlot& slot) { return slot.id == id; }))
        ++id;
    m_Fingers.push_back({touch, finger, id});
    return id;
}

void SdlInputSource::ReleaseFinger(int id) {
    std::erase_if(m_Fingers, [id](const FingerSlot& slot) { return slot.id == id; });
}

}  // namespace keldra::engine
