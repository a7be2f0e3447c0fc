/*
 * Turns raw finger, mouse and key reports into a steady picture of one frame. The public writers
 * wrap each report in an Event and pass it to Submit, which either applies it to the current state
 * at once or queues it in m_Waiting when its finger, key or the mouse has already changed.
 * BeginFrame must run before a frame's reports: it clears what belonged to the last frame, then
 * sends the queue through Submit again. The readers look only at the applied state, so a queued
 * event stays invisible until its frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
bool ContainsKey(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::ENDED || phase == TouchPhase::CANCELED;
}
// An enum can hold a number outside its named values. Bad buttons are dropped here, before an
// Event exists, so ChangedThisFrame and ApplyMouseButton can index the flag arrays without a
// check.
bool IsValid(MouseButton button) {
    int index = static_cast<int>(button);
    return index >= 0 && index < Input::MOUSE_BUTTON_COUNT;
}
}  // namespace

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : m_Touches) {
        if (touch.fingerId == fingerId) return &touch;
    }
    return nullptr;
}

// Skips ended entries, which stay in m_Touches until the next BeginFrame, so a late move or up
// cannot revive one. The pointer goes stale as soon as m_Touches grows or shrinks.
Touch* Input::FindLive(int fingerId) {
    for (Touch& touch : m_Touches) {
        if (touch.fingerId == fingerId && !IsOver(touch.phase)) return &touch;
    }
    return nullptr;
}

void Input::BeginFrame() {
    // Ended touches must go before the loop below, which would otherwise mark them STATIONARY and
    // make them live again.
    std::erase_if(m_Touches, [](const Touch& touch) { return IsOver(touch.phase); });
    for (Touch& touch : m_Touches) {
        touch.phase = TouchPhase::STATIONARY;
        touch.deltaPosition = {};
    }
    m_MouseDelta = {};
    std::fill(std::begin(m_MouseDown), std::end(m_MouseDown), false);
    std::fill(std::begin(m_MouseUp), std::end(m_MouseUp), false);
    m_KeysDown.clear();
    m_KeysUp.clear();
    // Held-back events go through the same rule again, so a burst of changes to one finger
    // plays out one change per frame, in order.
    std::vector<Event> waiting = std::move(m_Waiting);
    // The queue must be empty before the replay, because Submit searches it and appends to it.
    m_Waiting.clear();
    // For example, down, up, down of one finger in a single frame: the first down applies, the up
    // applies one frame later, and the second down waits again for the frame after that.
    for (Event& event : waiting) Submit(std::move(event));
}

void Input::TouchDown(int fingerId, Vec2 position) {
    Submit({EventKind::TOUCH_DOWN, fingerId, {}, true, position, {}});
}
void Input::TouchMove(int fingerId, Vec2 position) {
    Submit({EventKind::TOUCH_MOVE, fingerId, {}, true, position, {}});
}
void Input::TouchUp(int fingerId, Vec2 position, bool canceled) {
    Submit({canceled ? EventKind::TOUCH_CANCEL : EventKind::TOUCH_UP, fingerId, {}, false, position, {}});
}
void Input::MouseMove(Vec2 position) {
    Submit({EventKind::MOUSE_MOVE, 0, {}, false, position, {}});
}
void Input::MouseButtonChange(MouseButton button, bool pressed) {
    if (IsValid(button)) Submit({EventKind::MOUSE_BUTTON, 0, button, pressed, {}, {}});
}
void Input::KeyChange(std::string_view key, bool pressed) {
    if (!key.empty()) Submit({EventKind::KEY, 0, {}, pressed, {}, std::string(key)});
}

// Releases go through Submit like other reports, so a touch that began this frame is canceled in
// the next one and its BEGAN is still seen.
void Input::CancelAll() {
    for (const Touch& touch : std::vector<Touch>(m_Touches)) {
        if (!IsOver(touch.phase)) TouchUp(touch.fingerId, touch.position, true);
    }
    for (int index = 0; index < MOUSE_BUTTON_COUNT; ++index) {
        if (m_MouseHeld[index]) MouseButtonChange(static_cast<MouseButton>(index), false);
    }
    // Loops over a copy because ApplyKey erases from m_KeysHeld while this runs.
    for (const std::string& key : std::vector<std::string>(m_KeysHeld)) KeyChange(key, false);
}

void Input::Submit(Event event) {
    if (!MustWait(event)) {
        Apply(event);
        return;
    }
    // In a flood, order gives way to a bounded queue: the event applies ahead of older ones that
    // still wait. The warning is logged once per Input, since the flag is not reset.
    if (m_Waiting.size() >= MAX_WAITING_EVENTS) {
        if (!m_ReportedFlood)
            LogWarning("input: more than ", MAX_WAITING_EVENTS,
                       " events wait for later frames; applying at once");
        m_ReportedFlood = true;
        Apply(event);
        return;
    }
    m_Waiting.push_back(std::move(event));
}

bool Input::MustWait(const Event& event) const {
    // Both tests are needed. With left down applied and left up waiting, a right press has no flag
    // of its own set, yet it must queue behind the left up.
    return SameChannelWaiting(event) || ChangedThisFrame(event);
}

// A finger, a key, or the mouse (its moves and buttons together, so a click is seen where it
// happened) keeps its events in order.
bool Input::SameChannelWaiting(const Event& event) const {
    return std::any_of(m_Waiting.begin(), m_Waiting.end(), [&event](const Event& waiting) {
        if (IsTouch(event.kind)) return IsTouch(waiting.kind) && waiting.fingerId == event.fingerId;
        if (IsMouse(event.kind)) return IsMouse(waiting.kind);
        return waiting.kind == EventKind::KEY && waiting.key == event.key;
    });
}

// Plain moves do not count as a change, so they merge with a later up. A held finger at x 10 that
// moves to 12 and lifts at 15 shows ENDED with a delta of 5.
bool Input::ChangedThisFrame(const Event& event) const {
    if (IsTouch(event.kind)) {
        return std::any_of(m_Touches.begin(), m_Touches.end(), [&event](const Touch& touch) {
            return touch.fingerId == event.fingerId &&
                   (touch.phase == TouchPhase::BEGAN || IsOver(touch.phase));
        });
    }
    if (event.kind == EventKind::MOUSE_MOVE) {
        // A move after a press waits, so the press frame shows where the press was.
        for (int index = 0; index < MOUSE_BUTTON_COUNT; ++index) {
            if (m_MouseDown[index] || m_MouseUp[index]) return true;
        }
        return false;
    }
    if (event.kind == EventKind::MOUSE_BUTTON)
        return m_MouseDown[Index(event.button)] || m_MouseUp[Index(event.button)];
    return ContainsKey(m_KeysDown, event.key) || ContainsKey(m_KeysUp, event.key);
}

void Input::Apply(const Event& event) {
    switch (event.kind) {
        case EventKind::TOUCH_DOWN:
            ApplyTouchDown(event.fingerId, event.position);
            break;
        case EventKind::TOUCH_MOVE:
            ApplyTouchMove(event.fingerId, event.position);
            break;
        case EventKind::TOUCH_UP:
            ApplyTouchUp(event.fingerId, event.position, false);
            break;
        case EventKind::TOUCH_CANCEL:
            ApplyTouchUp(event.fingerId, event.position, true);
            break;
        case EventKind::MOUSE_MOVE:
            ApplyMouseMove(event.position);
            break;
        case EventKind::MOUSE_BUTTON:
            ApplyMouseButton(event.button, event.pressed);
            break;
        case EventKind::KEY:
            ApplyKey(event.key, event.pressed);
            break;
    }
}

void Input::ApplyTouchDown(int fingerId, Vec2 position) {
    // A finger reported down twice without going up (a missed up): it is still the same touch.
    if (FindLive(fingerId) != nullptr) {
        ApplyTouchMove(fingerId, position);
        return;
    }
    // Normally a down after an end waits for the next frame; in a flood it applies at once
    // and takes over the ended touch, so one finger is one entry whatever comes in.
    for (Touch& touch : m_Touches) {
        if (touch.fingerId == fingerId) {
            touch = {fingerId, TouchPhase::BEGAN, position, {}};
            return;
        }
    }
    m_Touches.push_back({fingerId, TouchPhase::BEGAN, position, {}});
}

void Input::ApplyTouchMove(int fingerId, Vec2 position) {
    Touch* touch = FindLive(fingerId);
    // A move for a finger that is not down is dropped rather than starting a touch.
    if (touch == nullptr) return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    touch->phase = TouchPhase::MOVED;
}

void Input::ApplyTouchUp(int fingerId, Vec2 position, bool canceled) {
    Touch* touch = FindLive(fingerId);
    if (touch == nullptr) return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    touch->phase = canceled ? TouchPhase::CANCELED : TouchPhase::ENDED;
}

void Input::ApplyMouseMove(Vec2 position) {
    // The first report only sets the position; a delta from the initial value would be a jump the
    // mouse never made.
    if (m_MouseSeen) m_MouseDelta += position - m_MousePosition;
    m_MouseSeen = true;
    m_MousePosition = position;
}

void Input::ApplyMouseButton(MouseButton button, bool pressed) {
    int index = Index(button);
    if (m_MouseHeld[index] == pressed) return;
    m_MouseHeld[index] = pressed;
    (pressed ? m_MouseDown : m_MouseUp)[index] = true;
}

void Input::ApplyKey(const std::string& key, bool pressed) {
    // Ignoring a report that matches the held state keeps keyboard auto-repeat from raising
    // GetKeyDown again, and keeps each name in m_KeysHeld once.
    if (pressed == ContainsKey(m_KeysHeld, key)) return;
    if (pressed) {
        m_KeysHeld.push_back(key);
        m_KeysDown.push_back(key);
    } else {
        std::erase(m_KeysHeld, key);
        m_KeysUp.push_back(key);
    }
}

bool Input::GetKey(std::string_view key) const {
    return ContainsKey(m_KeysHeld, key);
}
bool Input::GetKeyDown(std::string_view key) const {
    return ContainsKey(m_KeysDown, key);
}
bool Input::GetKeyUp(std::string_view key) const {
    return ContainsKey(m_KeysUp, key);
}

}  // namespace keldra::engine
