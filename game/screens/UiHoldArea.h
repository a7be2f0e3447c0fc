#pragma once
// The patch of the in-game screen that holds the spring: a press on it is raised as
// m_OnPointerDown, the release of that press (wherever it ends) as m_OnPointerUp. A graphic on
// the same object or below it catches the pointer; its look is the template's business.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace keldra {

class UiHoldArea : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler {
public:
    engine::Event<> m_OnPointerDown;
    engine::Event<> m_OnPointerUp;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    // A press still held when the area goes away is let go, so the spring is not left held.
    void OnDisable() override;

    bool IsHeld() const { return m_PressCount > 0; }

private:
    int m_PressCount = 0;
};

}  // namespace keldra
