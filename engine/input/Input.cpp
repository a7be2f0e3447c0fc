#include "engine/input/Input.h"

#include <algorithm>

namespace keldra::engine {

namespace {
bool ContainsKey(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : m_Touches) {
        if (touch.fingerId == fingerId) return &touch;
    }
    return nullptr;
}

Touch* Input::FindMutable(int fingerId) {
    for (Touch& touch : m_Touches) {
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::ENDED && touch.phase != TouchPhase::CANCELED)
            return &touch;
    }
    return nullptr;
}

void Input::BeginFrame() {
    std::erase_if(m_Touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELED;
    });
    for (Touch& touch : m_Touches) {
        touch.phase = TouchPhase::STATIONARY;
        touch.deltaPosition = {};
    }
    std::fill(std::begin(m_MouseDown), std::end(m_MouseDown), false);
    std::fill(std::begin(m_MouseUp), std::end(m_MouseUp), false);
    m_KeysDown.clear();
    m_KeysUp.clear();
}

void Input::TouchDown(int fingerId, Vec2 position) {
    if (Touch* existing = FindMutable(fingerId)) {
        // A finger that went down twice without going up: treat as a move.
        TouchMove(fingerId, position);
        (void)existing;
        return;
    }
    m_Touches.push_back({fingerId, TouchPhase::BEGAN, position, {}});
}

void Input::TouchMove(int fingerId, Vec2 position) {
    Touch* touch = FindMutable(fingerId);
    if (touch == nullptr) return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    if (touch->phase != TouchPhase::BEGAN) touch->phase = TouchPhase::MOVED;
}

void Input::TouchUp(int fingerId, Vec2 position, bool canceled) {
    Touch* touch = FindMutable(fingerId);
    if (touch == nullptr) return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    touch->phase = canceled ? TouchPhase::CANCELED : TouchPhase::ENDED;
}

void Input::MouseButtonChange(MouseButton button, bool pressed) {
    int index = Index(button);
    if (index < 0 || index >= MOUSE_BUTTON_COUNT || m_MouseHeld[index] == pressed) return;
    m_MouseHeld[index] = pressed;
    (pressed ? m_MouseDown : m_MouseUp)[index] = true;
}

void Input::KeyChange(std::string_view key, bool pressed) {
    bool held = ContainsKey(m_KeysHeld, key);
    if (pressed == held) return;
    if (pressed) {
        m_KeysHeld.emplace_back(key);
        m_KeysDown.emplace_back(key);
    } else {
        std::erase(m_KeysHeld, std::string(key));
        m_KeysUp.emplace_back(key);
    }
}

bool Input::GetKey(std::string_view key) const { return ContainsKey(m_KeysHeld, key); }
bool Input::GetKeyDown(std::string_view key) const { return ContainsKey(m_KeysDown, key); }
bool Input::GetKeyUp(std::string_view key) const { return ContainsKey(m_KeysUp, key); }

}  // namespace keldra::engine
