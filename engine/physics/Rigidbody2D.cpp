/*
 * Connects a body component to the PhysicsWorld and lets game code read and change the Box2D body
 * behind it. Enabling hands the component to the world; disabling and destroying tell the world to
 * let go. Setters for content values store the value first, then update the live body if there is
 * one. Velocity and impulse calls have no stored copy, so without a body they do nothing.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsMissing.h"
#include "engine/physics/PhysicsWorld.h"

namespace keldra::engine {

using bridge::FromBox2D;
using bridge::ToBox2D;

// The report key names neither type nor object, so all physics components share one warning.
void WarnNoPhysicsWorld(const Component& component, std::string_view type) {
    if (!component.GetRuntime().FirstReportOf("no PhysicsWorld")) return;
    LogWarning(type, " on '", component.GetGameObject().Name(),
               "': this runtime has no PhysicsWorld, so physics components do nothing "
               "(add one with runtime.AddSystem)");
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld* world = GetRuntime().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        WarnNoPhysicsWorld(*this, "Rigidbody2D");
        return;
    }
    world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (m_World != nullptr) m_World->DisableBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (m_World != nullptr) m_World->RemoveBody(*this);
}

// Flushes before reading m_Body, because a body enabled since the last step may not be built yet.
// Returns null without a world, so callers must check.
b2Body* Rigidbody2D::LiveBody() const {
    if (m_World != nullptr) m_World->FlushPending();
    return m_Body;
}

// If the shapes give mass 4 and inertia 2 and m_Mass is 1, the factor is 0.25 and inertia becomes
// 0.5; the centre of mass stays put. A shape mass of zero gives zero inertia instead of a division
// by zero.
void Rigidbody2D::ApplyMass() {
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody) return;
    float mass = m_Mass;
    // Written as !(mass > 0) so that NaN is caught too. Only the local copy becomes 1; m_Mass
    // keeps its value.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!m_WarnedMass) {
            LogError("Rigidbody2D on '", GetGameObject().Name(), "': m_Mass must be above zero; using 1");
            m_WarnedMass = true;
        }
        mass = 1;
    }
    // Goes back to the mass from the shapes' densities, so the factor is not measured against a
    // mass forced earlier.
    m_Body->ResetMassData();
    b2MassData data;
    m_Body->GetMassData(&data);
    // Scaling mass and inertia together keeps the spread the shapes give.
    data.I = data.mass > 0 ? data.I * (mass / data.mass) : 0;
    data.mass = mass;
    m_Body->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
    m_BodyType = type;
    if (b2Body* body = LiveBody()) {
        // Box2D recomputes the mass from densities on a type change, so ApplyMass has to follow.
        body->SetType(ToBox2D(type));
        ApplyMass();
    }
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? BodyType2D::KINEMATIC : BodyType2D::DYNAMIC);
}

float Rigidbody2D::Mass() const {
    b2Body* body = LiveBody();
    return body != nullptr ? body->GetMass() : m_Mass;
}

void Rigidbody2D::SetMass(float mass) {
    m_Mass = mass;
    if (LiveBody() != nullptr) ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    m_GravityScale = scale;
    if (b2Body* body = LiveBody()) body->SetGravityScale(scale);
}

void Rigidbody2D::SetDamping(float linear, float angular) {
    m_LinearDamping = linear;
    m_AngularDamping = angular;
    if (b2Body* body = LiveBody()) {
        // Negative damping would speed the body up, so the live body gets at least zero while the
        // fields keep the value given.
        body->SetLinearDamping(std::max(0.0f, linear));
        body->SetAngularDamping(std::max(0.0f, angular));
    }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    m_FixedRotation = fixed;
    if (b2Body* body = LiveBody()) {
        body->SetFixedRotation(fixed);  // Box2D recomputes the mass from densities here
        ApplyMass();
    }
}

void Rigidbody2D::SetContinuousCollision(bool continuous) {
    m_ContinuousCollision = continuous;
    if (b2Body* body = LiveBody()) body->SetBullet(continuous);
}

Vec2 Rigidbody2D::Velocity() const {
    b2Body* body = LiveBody();
    return body != nullptr ? FromBox2D(body->GetLinearVelocity()) : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (b2Body* body = LiveBody()) body->SetLinearVelocity(ToBox2D(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    b2Body* body = LiveBody();
    return body != nullptr ? body->GetAngularVelocity() * RAD_TO_DEG : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (b2Body* body = LiveBody()) body->SetAngularVelocity(degreesPerSecond * DEG_TO_RAD);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    // The `true` wakes a sleeping body, which would otherwise ignore the impulse.
    if (b2Body* body = LiveBody()) body->ApplyLinearImpulseToCenter(ToBox2D(impulse), true);
}

Vec2 Rigidbody2D::Position() const {
    b2Body* body = LiveBody();
    return body != nullptr ? FromBox2D(body->GetPosition()) : GetTransform().Position().XY();
}

float Rigidbody2D::RotationDegrees() const {
    b2Body* body = LiveBody();
    // Both branches give radians, so one conversion serves the body and the transform.
    return (body != nullptr ? body->GetAngle() : bridge::ZAngle(GetTransform().Rotation())) * RAD_TO_DEG;
}

}  // namespace keldra::engine
