#pragma once
// The contact sensor of a goal button: every solid contact of a ball is one report to the goal
// that owns it. It keeps no state and does not toggle.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/Definition.h"

namespace keldra {

class CollisionSwitch : public engine::Component {
public:
    engine::Event<> m_OnCollisionBall;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        if (collision.other == nullptr || !collision.other->CompareTag(Definition::PLAYER_TAG)) return;
        m_OnCollisionBall.Raise();
    }
};

}  // namespace keldra
