#pragma once
// Settings for a whole UI subtree: an alpha multiplied into everything below (groups inside
// groups multiply), and switches that make the subtree ignore pointers or stop its buttons.
#include "engine/core/Component.h"

namespace keldra::engine {

class CanvasGroup final : public Component {
public:
    float m_Alpha = 1;
    // Buttons below react to pointers (they still block them when false).
    bool m_Interactable = true;
    // Graphics below can be hit; false lets pointers through to what is underneath.
    bool m_BlocksRaycasts = true;

    void Awake() override;

    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }

    // Whether every enabled group on `object` and above lets its buttons react.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace keldra::engine
