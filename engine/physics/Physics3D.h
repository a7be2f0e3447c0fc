#pragma once
// The few 3D pieces the game needs, outside Box2D: oriented boxes that a ray can hit (the
// drawing surface under the camera) and free-flying bodies for debris. Nothing collides in
// 3D; a Rigidbody3D only integrates gravity and its own velocity.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace keldra::engine {

class PhysicsWorld;

// A box in the object's local space, placed by its full world transform (position,
// rotation and scale). Seen by PhysicsWorld::Raycast3D on its object's layer.
class BoxCollider3D final : public Component {
public:
    Vec3 m_Center;
    Vec3 m_Size{1, 1, 1};

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_World = nullptr;
    int m_WorldIndex = -1;
};

struct RaycastHit3D {
    Vec3 point;
    Vec3 normal;     // of the face hit, world space, unit length
    float distance;  // from the ray's origin, world units
    BoxCollider3D* collider;
    GameObject* object;
};

// Semi-implicit Euler in the fixed step: velocity gains gravity first, then moves the object.
class Rigidbody3D final : public Component {
public:
    float m_Mass = 1;  // kilograms; impulses divide by it
    float m_GravityScale = 1;
    float m_LinearDamping = 0;   // per second
    float m_AngularDamping = 0;  // per second
    bool m_IsKinematic = false;  // keeps still unless moved by code
    Vec3 m_Velocity;             // metres per second
    Vec3 m_AngularVelocity;      // degrees per second about the world axes

    void AddImpulse(Vec3 impulse);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_World = nullptr;
    int m_WorldIndex = -1;
};

}  // namespace keldra::engine
