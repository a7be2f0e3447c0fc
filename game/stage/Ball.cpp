/*
 * Drives one ball from launch to its end. Enabling holds the body kinematic until Shot releases
 * it; from then on the fixed step checks the screen, rolls the skin and pulls the speed back to
 * m_MoveSpeed, which contacts lower. The kinematic flag doubles as the "not in flight" state, so
 * the step and the steering both leave a held, stopped or caught ball alone.
 */
#include "game/stage/Ball.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "game/player/UserDataManager.h"
#include "game/stage/Goal.h"
#include "game/stage/StageColors.h"

namespace keldra {
namespace {

using engine::Vec2;
using engine::Vec3;

// A velocity below this squared length counts as none.
constexpr float STILL_SQUARED_SPEED = 1e-10f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;
// Plain skins change colour with each world of this many levels.
constexpr int32_t LEVELS_PER_WORLD = 18;

// Unsigned angle in degrees; 0 when either vector has no length.
float AngleBetween(Vec3 a, Vec3 b) {
    float denominator = std::sqrt(a.SquaredLength() * b.SquaredLength());
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1, where acos would return NaN, hence the
    // clamp.
    return std::acos(engine::Clamp(Vec3::Dot(a, b) / denominator, -1.0f, 1.0f)) * engine::RAD_TO_DEG;
}

// Green, cyan, violet and white for the first four worlds.
engine::Color WorldColor(int32_t entry) {
    static const std::array<engine::Color, 4> COLORS = {
        ColorFromHsv(0.35f, 0.9f, 0.7f), ColorFromHsv(0.5f, 0.9f, 0.7f), ColorFromHsv(0.8f, 0.6f, 0.9f),
        engine::Color::White()};
    return COLORS[static_cast<size_t>(entry)];
}

}  // namespace

void Ball::OnEnable() {
    m_RigidBody = GetComponent<engine::Rigidbody2D>();
    if (m_RigidBody) m_RigidBody->SetKinematic(true);
    m_MoveSpeed = m_Speed;
    m_IsDead = false;
    // The default speed of 6 gives a cruise of 4.8. Enabling a ball again brings back this full
    // value and forgets earlier contacts.
    m_MoveSpeed = CRUISE_SHARE * m_MoveSpeed;
}

void Ball::Shot() {
    auto& random = engine::SharedRandom();
    float a = static_cast<float>(random.Range(0, 200));
    float b = static_cast<float>(random.Range(0, 200));
    float c = static_cast<float>(random.Range(0, 200));
    // The random turn changes only how the skin looks at launch; the flight direction comes from
    // the ball's own transform.
    if (m_SkinRoot) m_SkinRoot->GetTransform().SetRotation(engine::Quat::Euler(a, b, c));
    if (!m_RigidBody) return;
    m_RigidBody->SetKinematic(false);
    m_RigidBody->SetAngularVelocity(0);
    Vec2 up = GetTransform().Up().XY();
    // Gravity adds to the launch speed: a cruise of 4.8 starts at 4.8 with scale 0 and at 9.6 with
    // scale 1.
    m_RigidBody->SetVelocity(up * (m_MoveSpeed * (m_RigidBody->m_GravityScale + 1)));
}

void Ball::FixedUpdate() {
    if (!m_RigidBody || m_RigidBody->IsKinematic()) return;
    if (!StageCamera::Sees(GetTransform().Position(), VIEW_PORT_RECT) && !m_IsDead) {
        Die();
        return;
    }
    Vec2 velocity = m_RigidBody->Velocity();
    float speed = velocity.Length();
    // A ball at rest has no direction to build a roll axis from, so up stands in; its speed is
    // near zero, so the skin hardly turns.
    Vec2 direction = velocity.SquaredLength() < STILL_SQUARED_SPEED ? Vec2{0, 1} : velocity;
    RollSkin(direction, speed);
    // Under gravity the speed is left to physics. The roll comes before this return, so falling
    // balls still turn their skin.
    if (m_RigidBody->m_GravityScale > 0) return;
    if (speed == m_MoveSpeed) return;
    // An impulse rather than a new velocity leaves the direction to the contact solver; with a
    // mass of 1 it restores the cruising speed in this one step.
    m_RigidBody->AddImpulse(velocity.Normalized() * (m_MoveSpeed - speed));
}

void Ball::RollSkin(Vec2 direction, float speed) {
    if (!m_SkinRoot) return;
    Vec3 axis = Vec3::Cross(Vec3(direction, 0), Vec3{0, 0, 1});
    float radius = ROLL_RADIUS * GetTransform().LossyScale().x;
    // Distance over radius is the angle in radians: at speed 4.8, a step of 0.02 seconds and scale
    // 1, 0.096 / 1.5 = 0.064, or about 3.7 degrees.
    float degrees = speed * GetTime().DeltaTime() / radius * DEGREES_PER_RADIAN;
    engine::Transform& skin = m_SkinRoot->GetTransform();
    // Multiplying from the left turns the skin about a world axis, whatever way it already faces.
    skin.SetRotation(engine::Quat::AngleAxis(degrees, axis) * skin.Rotation());
}

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // From 4.8 the first contact leaves 4.656, and the 29th reaches the floor of 2.
    m_MoveSpeed = std::max(CONTACT_SLOW_DOWN * m_MoveSpeed, MINIMUM_MOVE_SPEED);
    if (collision.other != nullptr && collision.other->CompareTag(GOAL_BUTTON_TAG)) {
        // Stop runs while the ball is still active, so its velocity is saved before the object is
        // switched off. m_IsDead stays false here, which tells a ball that arrived from one that
        // was lost.
        Stop();
        GetGameObject().SetActive(false);
    }
}

void Ball::OnCollisionExit2D(const engine::Collision2D&) {
    // A ball stopped or caught during the contact is kinematic by now and must not be given a new
    // velocity.
    if (!m_RigidBody || m_RigidBody->IsKinematic() || m_RigidBody->m_GravityScale != 0) return;
    if (orbitSupport) SteerAtGoal();
}

void Ball::SteerAtGoal() {
    engine::GameObject* goal = Goal::nowGoal.Get();
    if (goal == nullptr) return;
    Vec3 toGoal = goal->GetTransform().Position() - GetTransform().Position();
    // With the goal 3 units straight up and a motion 10 degrees off, the velocity becomes (0, 3).
    // A ball without velocity measures 0 degrees and is turned too.
    Vec3 velocity(m_RigidBody->Velocity(), 0);
    // The new velocity is as long as the way to the goal; the next step restores the cruising speed.
    if (AngleBetween(toGoal, velocity) < static_cast<float>(suppAngle)) m_RigidBody->SetVelocity(toGoal.XY());
}

void Ball::Stop() {
    if (!m_RigidBody) return;
    // The velocity has to be read before the next line clears it.
    m_Velocity = Vec3(m_RigidBody->Velocity(), 0);
    m_RigidBody->SetVelocity({});
    m_RigidBody->SetKinematic(true);
}

void Ball::HitThorn() {
    if (m_RigidBody) {
        m_RigidBody->SetKinematic(true);
        m_RigidBody->SetVelocity({});
    }
    auto& random = engine::SharedRandom();
    float x = random.Range(-0.1f, 0.1f);
    float y = random.Range(-0.1f, 0.1f);
    float z = random.Range(-0.2f, 0.2f);
    // The small shift and the random turn leave balls caught at the same spot lying slightly
    // apart.
    GetTransform().Translate({x, y, z});
    float a = static_cast<float>(random.Range(0, 360));
    float b = static_cast<float>(random.Range(0, 360));
    float c = static_cast<float>(random.Range(0, 360));
    GetTransform().Rotate({a, b, c});
    SetEnabled(false);
    if (collider) collider->SetEnabled(false);
}

void Ball::Die() {
    if (m_IsDead) return;
    m_IsDead = true;
    GetGameObject().SetActive(false);
}

void Ball::SetSkinTemplate(const engine::Template& skinTemplate) {
    if (!m_SkinRoot) return;
    engine::Transform& root = m_SkinRoot->GetTransform();
    // The children are copied first, so that destroying them cannot disturb the loop.
    std::vector<engine::Transform*> oldSkins = root.Children();
    for (engine::Transform* old : oldSkins) GetScene().Destroy(old->GetGameObject());
    engine::GameObject& skin = engine::Instantiate(GetScene(), skinTemplate, &root);
    skin.GetTransform().SetLocalPosition({0, 0, 0});
    skin.GetTransform().SetLocalRotation(engine::Quat::Identity());
    ColourPlainSkin(skin);
}

void Ball::ColourPlainSkin(engine::GameObject& skin) const {
    const UserDataManager* record = UserDataManager::GetInstance();
    if (record == nullptr || record->GetSelectedSkinIndex(E_SKIN_TYPE::BALL) != 0) return;
    // Levels 1 to 18 are world 0 and level 19 starts world 1; level 40 gives 39 / 18 = 2, the
    // violet.
    int32_t world = (record->GetCurrentLevel() - 1) / LEVELS_PER_WORLD;
    int32_t entry = world % 4;
    // Past the fourth world the plain ball takes one of the first three colours at random.
    if (world >= 4) entry = engine::SharedRandom().Range(0, 3);
    if (auto* renderer = skin.GetComponent<engine::ShapeRenderer>())
        renderer->GetMaterial().SetColor(engine::Material::COLOR, WorldColor(entry));
}

}  // namespace keldra
