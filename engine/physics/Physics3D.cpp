/*
 * 3D boxes and bodies enter the PhysicsWorld when enabled and leave it when disabled; without a
 * world they warn and stay out.
 */
#include "engine/physics/Physics3D.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsMissing.h"
#include "engine/physics/PhysicsWorld.h"

namespace keldra::engine {

void BoxCollider3D::OnEnable() {
    PhysicsWorld* world = GetRuntime().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        WarnNoPhysicsWorld(*this, "BoxCollider3D");
        return;
    }
    world->AddBox(*this);
}

void BoxCollider3D::OnDisable() {
    if (m_World != nullptr) m_World->RemoveBox(*this);
}

void Rigidbody3D::OnEnable() {
    PhysicsWorld* world = GetRuntime().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        WarnNoPhysicsWorld(*this, "Rigidbody3D");
        return;
    }
    world->AddBody(*this);
}

void Rigidbody3D::OnDisable() {
    if (m_World != nullptr) m_World->RemoveBody(*this);
}

// Changes the velocity at once: an impulse of 6 on a mass of 2 adds 3 metres per second.
// m_IsKinematic is not consulted.
void Rigidbody3D::AddImpulse(Vec3 impulse) {
    // Negated so that a NaN mass is refused along with zero and negative ones, before the
    // division.
    if (!(m_Mass > 0)) {
        LogError("Rigidbody3D on '", GetGameObject().Name(),
                 "': m_Mass must be above zero to take an impulse");
        return;
    }
    m_Velocity += impulse / m_Mass;
}

}  // namespace keldra::engine
