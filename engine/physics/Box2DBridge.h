#pragma once
// Conversions between the engine's types and Box2D's, for the physics sources only.
#include <cmath>
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace keldra::engine::bridge {

inline b2Vec2 ToBox2D(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromBox2D(const b2Vec2& v) {
    return {v.x, v.y};
}

inline b2BodyType ToBox2D(BodyType2D type) {
    switch (type) {
        case BodyType2D::KINEMATIC:
            return b2_kinematicBody;
        case BodyType2D::STATIC:
            return b2_staticBody;
        case BodyType2D::DYNAMIC:
            break;
    }
    return b2_dynamicBody;
}

// Every fixture we make carries the collider that made it; this is the only place that
// turns Box2D's user-data word back into one.
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
inline void MarkMadeBy(b2FixtureDef& definition, const Collider2D& collider) {
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
}

// The rotation about z, in radians, of a rotation that may also tilt about x and y.
inline float ZAngle(Quat rotation) {
    if (rotation.x == 0 && rotation.y == 0) return 2 * std::atan2(rotation.z, rotation.w);
    Vec3 right = rotation.Rotate({1, 0, 0});
    return std::atan2(right.y, right.x);
}

// `rotation` turned about z until its z angle is `angle` radians; any tilt is kept.
inline Quat WithZAngle(Quat rotation, float angle) {
    constexpr float FLAT = 1e-6f;
    if (std::fabs(rotation.x) < FLAT && std::fabs(rotation.y) < FLAT) {
        float half = 0.5f * angle;
        return {0, 0, std::sin(half), std::cos(half)};
    }
    return Quat::AngleAxis((angle - ZAngle(rotation)) * RAD_TO_DEG, {0, 0, 1}) * rotation;
}

struct Pose2D {
    Vec2 position;
    float angle = 0;  // radians
};

inline Pose2D PoseOf(const Transform& transform) {
    return {transform.Position().XY(), ZAngle(transform.Rotation())};
}

// Same place and heading, up to float noise and whole turns.
inline bool SamePose(Pose2D a, Vec2 position, float angle) {
    constexpr float TOLERANCE = 1e-6f;
    float turn = std::remainder(a.angle - angle, 2 * PI);
    return std::fabs(a.position.x - position.x) <= TOLERANCE &&
           std::fabs(a.position.y - position.y) <= TOLERANCE && std::fabs(turn) <= TOLERANCE;
}

}  // namespace keldra::engine::bridge

namespace keldra::engine {

// Box2D calls this inside its step; it only writes the contact down.
class PhysicsWorld::ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsWorld& world) : m_Physics(&world) {}
    void BeginContact(b2Contact* contact) override { m_Physics->RecordContact(*contact, true); }
    void EndContact(b2Contact* contact) override { m_Physics->RecordContact(*contact, false); }

private:
    PhysicsWorld* m_Physics;
};

}  // namespace keldra::engine
