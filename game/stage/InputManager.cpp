#include "game/stage/InputManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "game/stage/TouchManager.h"

namespace keldra {

namespace {
using engine::MouseButton;
using engine::TouchPhase;

// The engine keeps a lifted finger in the list for the frame it left the screen.
bool IsLifted(TouchPhase phase) {
    return phase == TouchPhase::ENDED || phase == TouchPhase::CANCELED;
}
}  // namespace

void InputManager::Awake() {
    Singleton::Awake();
    if (GetInstance() != this) return;
    m_BoundTouchInput = FindInput();
    if (m_BoundTouchInput != nullptr) TouchManager::SetInput(m_BoundTouchInput);
}

void InputManager::OnDestroy() {
    // The input belongs to this runtime; the touch statics must not read it once it is gone.
    if (m_BoundTouchInput != nullptr && TouchManager::GetInput() == m_BoundTouchInput)
        TouchManager::SetInput(nullptr);
}

void InputManager::RegisterOnInput(InputCallback onInputStart, InputCallback onInputEnd,
                                   InputCallback onInputUpdate) {
    m_OnInputStart = std::move(onInputStart);
    m_OnInputEnd = std::move(onInputEnd);
    m_OnInputUpdate = std::move(onInputUpdate);
}

void InputManager::Call(const InputCallback& callback, engine::Vec2 position) {
    // A copy: the callback may register new callbacks while it runs.
    if (InputCallback copy = callback) copy(position);
}

const engine::Input* InputManager::FindInput() {
    if (auto* system = GetRuntime().GetSystem<engine::InputSystem>()) return &system->GetInput();
    if (!m_WarnedNoInput)
        engine::LogWarning("InputManager: the runtime has no InputSystem; strokes are not read");
    m_WarnedNoInput = true;
    return nullptr;
}

void InputManager::Update() {
    if (!m_IsActive) return;
    const engine::Input* input = FindInput();
    if (input == nullptr) return;
    UpdateInputInfo(*input);
    if (m_IsInputting) {
        m_CurrentInputPosition = m_CurrentPosition;
        if (m_IsInput) {
            Call(m_OnInputUpdate, m_CurrentPosition);
        } else {
            m_InputStartPosition = m_CurrentPosition;
            Call(m_OnInputStart, m_CurrentPosition);
        }
    } else if (m_IsInput) {
        // The end is where the finger was last seen down, not wherever the pointer is now.
        m_IsInput = false;
        Call(m_OnInputEnd, m_CurrentInputPosition);
    }
    m_IsInput = m_IsInputting;
}

void InputManager::UpdateInputInfo(const engine::Input& input) {
    if (m_IsInputting) {
        FollowStroke(input);
    } else {
        LookForNewStroke(input);
    }
}

void InputManager::FollowStroke(const engine::Input& input) {
    if (const engine::Touch* touch = input.FindTouch(m_CurrentFingerId)) {
        m_CurrentPosition = touch->position;
        if (IsLifted(touch->phase)) {
            // Where it left the screen is the last place it was down: the stroke ends there.
            m_CurrentInputPosition = touch->position;
            m_IsInputting = false;
        }
        return;
    }
    if (input.GetMouseButton(MouseButton::LEFT)) {
        m_CurrentPosition = input.MousePosition();
        return;
    }
    m_IsInputting = false;
}

void InputManager::LookForNewStroke(const engine::Input& input) {
    if (input.TouchCount() > 0) {
        // Only touch 0 can start a stroke: a second finger next to one resting on the hold
        // control never draws.
        const engine::Touch& first = input.Touches().front();
        // The finger list is not kept while a stroke is followed, so a finger that went down
        // this frame is new even when the list still remembers its identifier.
        bool isNew = first.phase == TouchPhase::BEGAN || !m_FingerIds.contains(first.fingerId);
        if (isNew && !IsLifted(first.phase)) {
            m_IsInputting = !IsOnUi(first.position);
            m_CurrentPosition = first.position;
            m_CurrentFingerId = first.fingerId;
        }
    }
    m_FingerIds.clear();
    for (const engine::Touch& touch : input.Touches()) m_FingerIds.insert(touch.fingerId);
    if (input.GetMouseButtonDown(MouseButton::LEFT)) {
        m_IsInputting = !IsOnUi(input.MousePosition());
        m_CurrentPosition = input.MousePosition();
    }
}

bool InputManager::IsOnUi(engine::Vec2 position) {
    auto* canvases = GetRuntime().GetSystem<engine::CanvasSystem>();
    if (canvases == nullptr) return false;
    // A press on a button belongs to the button alone: a stroke begun by the same press would
    // keep the game at drawing speed, pen shown, under the panel the button opens.
    if (IsOnButton(*canvases, position)) return true;
    if (s_IsHoldPressed == nullptr || !s_IsHoldPressed()) return false;
    return canvases->IsPointerOverUi(position);
}

bool InputManager::IsOnButton(engine::CanvasSystem& canvases, engine::Vec2 position) {
    for (engine::GameObject* hit : canvases.RaycastAll(position)) {
        for (engine::Transform* part = &hit->GetTransform(); part != nullptr; part = part->Parent()) {
            auto* button = part->GetGameObject().GetComponent<engine::Button>();
            if (button != nullptr && button->IsInteractable()) return true;
        }
    }
    return false;
}

}  // namespace keldra
