/*
 * Ties the content fields of the physics components to names in the global ComponentRegistry. Each
 * type is registered under a string and its fields are chained on as name and member pointer
 * pairs; the 2D colliders share one helper for the fields they have in common.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/Registry.h"

namespace keldra::engine {

namespace {
// Returns the builder it was given, so a caller can chain the type's own fields after the four
// shared ones.
template <class T>
ComponentTypeBuilder<T>& ColliderFields(ComponentTypeBuilder<T>& builder) {
    return builder.Field("m_IsTrigger", &T::m_IsTrigger)
        .Field("m_Friction", &T::m_Friction)
        .Field("m_Bounciness", &T::m_Bounciness)
        .Field("m_Offset", &T::m_Offset);
}
}  // namespace

void RegisterPhysicsComponents() {
    // Makes repeated calls harmless: only the first one registers anything.
    static bool registered = false;
    if (registered) return;
    registered = true;
    ComponentRegistry& registry = ComponentRegistry::Global();

    // The strings are separate from the members they name, so renaming a member does not rename
    // its field in the registry.
    registry.Register<Rigidbody2D>("Rigidbody2D")
        .Field("m_BodyType", &Rigidbody2D::m_BodyType)
        .Field("m_Mass", &Rigidbody2D::m_Mass)
        .Field("m_GravityScale", &Rigidbody2D::m_GravityScale)
        .Field("m_LinearDamping", &Rigidbody2D::m_LinearDamping)
        .Field("m_AngularDamping", &Rigidbody2D::m_AngularDamping)
        .Field("m_FixedRotation", &Rigidbody2D::m_FixedRotation)
        .Field("m_ContinuousCollision", &Rigidbody2D::m_ContinuousCollision);

    // Kept in a variable because ColliderFields takes a non-const reference, which cannot bind to
    // a temporary.
    auto box = registry.Register<BoxCollider2D>("BoxCollider2D");
    ColliderFields(box).Field("m_Size", &BoxCollider2D::m_Size);
    auto circle = registry.Register<CircleCollider2D>("CircleCollider2D");
    ColliderFields(circle).Field("m_Radius", &CircleCollider2D::m_Radius);
    auto polygon = registry.Register<PolygonCollider2D>("PolygonCollider2D");
    ColliderFields(polygon).Field("m_Points", &PolygonCollider2D::m_Points);
    auto edge = registry.Register<EdgeCollider2D>("EdgeCollider2D");
    ColliderFields(edge).Field("m_Points", &EdgeCollider2D::m_Points);

    // Only public content fields are listed; m_World and m_WorldIndex are run-time state and stay
    // out.
    registry.Register<BoxCollider3D>("BoxCollider3D")
        .Field("m_Center", &BoxCollider3D::m_Center)
        .Field("m_Size", &BoxCollider3D::m_Size);
    registry.Register<Rigidbody3D>("Rigidbody3D")
        .Field("m_Mass", &Rigidbody3D::m_Mass)
        .Field("m_GravityScale", &Rigidbody3D::m_GravityScale)
        .Field("m_LinearDamping", &Rigidbody3D::m_LinearDamping)
        .Field("m_AngularDamping", &Rigidbody3D::m_AngularDamping)
        .Field("m_IsKinematic", &Rigidbody3D::m_IsKinematic)
        .Field("m_Velocity", &Rigidbody3D::m_Velocity)
        .Field("m_AngularVelocity", &Rigidbody3D::m_AngularVelocity);
}

}  // namespace keldra::engine
