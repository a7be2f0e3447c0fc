#pragma once
// The base of every screen of the game (home, header, in-game controls, advert wait, result,
// shop, coin flight field, pen cursor). A screen is a component on an object under the UI
// canvas; UiSystem switches it on and off and updates it while it is active.
//
// The four operations are called by UiSystem only, in this order of life:
//   UiInitialize()  once, lazily, just before the first UiActivate()
//   UiActivate()    each time the screen comes on
//   UiUpdate()      every frame while it is on
//   UiDeactivate()  each time it goes off
// Showing and hiding the screen's own object is each screen's business in UiActivate() and
// UiDeactivate(): an overlay may stay on while it hides its parts.
#include "engine/core/Component.h"

namespace keldra {

class UiObject : public engine::Component {
public:
    bool IsInitialized() const { return m_IsInitialized; }
    void SetIsInitialized(bool initialized) { m_IsInitialized = initialized; }
    bool IsActive() const { return m_IsActive; }
    void SetIsActive(bool active) { m_IsActive = active; }

    // The base marks the screen inactive; an override calls it first.
    virtual void UiInitialize() { m_IsActive = false; }
    virtual void UiActivate() {}
    virtual void UiDeactivate() {}
    virtual void UiUpdate() {}

protected:
    bool m_IsInitialized = false;
    bool m_IsActive = false;
};

}  // namespace keldra
