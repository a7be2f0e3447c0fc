#pragma once
// A rolling spiked ball. While it is on screen it is held at a constant speed along its
// current direction (along `move` from rest) and its skin turns like a wheel; a ball that
// touches it is caught and rolls along with the skin. Off screen it is left alone.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {

class ThronBall : public engine::Component {
public:
    const ViewportRect VIEW_PORT_RECT{0, 0, 1, 1};

    engine::Ref<engine::Rigidbody2D> m_RigidBody;
    engine::Ref<engine::GameObject> m_SkinRoot;
    engine::Vec2 move{1, 0};
    float m_MoveSpeed = 2;

    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    void RollSkin(engine::Vec2 direction, float speed);
};

}  // namespace keldra
