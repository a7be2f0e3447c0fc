#pragma once
// A pen image over the canvas that a designer may switch on; the game itself draws its pen in
// the stage, so nothing activates this screen.
#include "engine/core/Object.h"
#include "game/screens/UiObject.h"

namespace keldra::engine {
class RectTransform;
}

namespace keldra {

class UiPen : public UiObject {
public:
    engine::Ref<engine::RectTransform> m_PenTransform;

    void UiActivate() override;
    void UiDeactivate() override;
};

}  // namespace keldra
