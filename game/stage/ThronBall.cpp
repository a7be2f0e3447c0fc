/*
 * The body's velocity drives both the turn of the skin and the impulse that corrects the speed,
 * while a caught ball is parented to the skin object so that it shares its turning.
 */
#include "game/stage/ThronBall.h"

#include "engine/core/GameObject.h"
#include "game/stage/Ball.h"
#include "game/stage/Thorn.h"

namespace keldra {
namespace {
constexpr float STILL_SQUARED_SPEED = 1e-10f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;
}  // namespace

void ThronBall::FixedUpdate() {
    if (!m_RigidBody) return;
    if (!StageCamera::Sees(GetTransform().Position(), VIEW_PORT_RECT)) return;
    engine::Vec2 velocity = m_RigidBody->Velocity();
    float speed = velocity.Length();
    // The threshold is a squared speed, so below 0.00001 the velocity is too small to give a
    // direction.
    engine::Vec2 direction = velocity.SquaredLength() < STILL_SQUARED_SPEED ? move : velocity;
    RollSkin(direction, speed);
    // Speeds a slowed ball up, brakes a fast one and starts a resting one along `move`.
    if (speed != m_MoveSpeed) m_RigidBody->AddImpulse(direction.Normalized() * (m_MoveSpeed - speed));
}

void ThronBall::RollSkin(engine::Vec2 direction, float speed) {
    if (!m_SkinRoot) return;
    engine::Vec3 axis = engine::Vec3::Cross(engine::Vec3(direction, 0), engine::Vec3{0, 0, 1});
    float radius = Ball::ROLL_RADIUS * GetTransform().LossyScale().x;
    // Distance over radius is the angle in radians: 0.04 rolled on a radius of 0.5 is 0.08, about
    // 4.6 degrees.
    float degrees = speed * GetTime().DeltaTime() / radius * DEGREES_PER_RADIAN;
    engine::Transform& skin = m_SkinRoot->GetTransform();
    skin.SetRotation(engine::Quat::AngleAxis(degrees, axis) * skin.Rotation());
}

void ThronBall::OnTriggerEnter2D(engine::GameObject& other) {
    if (m_SkinRoot) CatchBall(other, m_SkinRoot->GetTransform());
}

}  // namespace keldra
