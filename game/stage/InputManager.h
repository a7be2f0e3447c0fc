#pragma once
// Follows one finger at a time and reports its stroke (start, one update per frame, end) in
// screen pixels to the three callbacks the drawing manager registers. A touch that begins on a
// button that can be pressed is the button's and never a stroke; one that begins on other UI
// while the spring's hold control is held is not a stroke either: that finger is holding the
// spring. On a desktop the left mouse button draws as a finger does.
#include <cstdint>
#include <functional>
#include <set>

#include "engine/core/Math.h"
#include "game/core/Singleton.h"

namespace keldra::engine {
class CanvasSystem;
class Input;
}  // namespace keldra::engine

namespace keldra {

class InputManager : public Singleton<InputManager> {
public:
    using InputCallback = std::function<void(engine::Vec2 screenPosition)>;

    // Whether the spring's hold control is held (the spring's class-wide hold flag). The app
    // points this at the spring once that class exists; until then nothing counts as held.
    static inline bool (*s_IsHoldPressed)() = nullptr;

    // Replaces all three callbacks; an empty one is skipped.
    void RegisterOnInput(InputCallback onInputStart, InputCallback onInputEnd, InputCallback onInputUpdate);
    // While off, the state is frozen: a stroke in progress is neither updated nor ended.
    void SetIsActive(bool flag) { m_IsActive = flag; }
    bool IsActive() const { return m_IsActive; }
    bool IsInputting() const { return m_IsInputting; }
    engine::Vec2 GetInputPosition() const { return m_CurrentPosition; }
    engine::Vec2 GetInputStartPosition() const { return m_InputStartPosition; }

    // True when the point is over a button that can be pressed, or over any UI element while
    // the hold control is held.
    bool IsOnUi(engine::Vec2 position);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool IsOnButton(engine::CanvasSystem& canvases, engine::Vec2 position);
    const engine::Input* FindInput();
    void UpdateInputInfo(const engine::Input& input);
    void FollowStroke(const engine::Input& input);
    void LookForNewStroke(const engine::Input& input);
    static void Call(const InputCallback& callback, engine::Vec2 position);

    bool m_IsInput = false;
    bool m_IsActive = false;
    engine::Vec2 m_InputStartPosition;
    engine::Vec2 m_CurrentInputPosition;
    InputCallback m_OnInputStart;
    InputCallback m_OnInputEnd;
    InputCallback m_OnInputUpdate;
    bool m_IsInputting = false;
    int32_t m_CurrentFingerId = -1;
    std::set<int32_t> m_FingerIds;
    engine::Vec2 m_CurrentPosition;
    bool m_WarnedNoInput = false;
    const engine::Input* m_BoundTouchInput = nullptr;  // what this manager gave TouchManager
};

}  // namespace keldra
