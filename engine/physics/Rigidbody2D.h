#pragma once
// A body simulated by Box2D. The colliders on its object and on child objects without a
// body of their own are its shapes. Its object's position and z rotation follow the body
// after every fixed step; moving the object by code moves the body (a teleport).
//
// Mass: m_Mass is the body's mass exactly, whatever the size of its shapes. The shapes only
// decide how the mass is spread (centre of mass and rotational inertia, as if it were of
// even density over the solid colliders; triggers weigh nothing). A ball of mass 1 has
// mass 1, so an impulse J changes its velocity by exactly J.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

class b2Body;

namespace keldra::engine {

class Collider2D;
class PhysicsWorld;

enum class BodyType2D {
    DYNAMIC,    // moved by forces, gravity and contacts
    KINEMATIC,  // moved only by its velocity (or by code); pushes dynamic bodies, feels nothing
    STATIC,     // never moves by itself
};

template <>
struct EnumNames<BodyType2D> {
    static constexpr std::pair<const char*, BodyType2D> VALUES[] = {{"DYNAMIC", BodyType2D::DYNAMIC},
                                                                    {"KINEMATIC", BodyType2D::KINEMATIC},
                                                                    {"STATIC", BodyType2D::STATIC}};
};

class Rigidbody2D final : public Component {
public:
    // Content values, read when the body joins the world (at the next physics step or
    // query). At run time use the setters below, which also update the live body.
    BodyType2D m_BodyType = BodyType2D::DYNAMIC;
    float m_Mass = 1;  // kilograms; must be above zero
    float m_GravityScale = 1;
    float m_LinearDamping = 0;   // per second
    float m_AngularDamping = 0;  // per second
    bool m_FixedRotation = false;
    // Sweeps the body against other moving bodies too, so a fast ball cannot pass through
    // a thin moving paddle. Bodies never tunnel through static ones in any case.
    bool m_ContinuousCollision = false;

    BodyType2D BodyType() const { return m_BodyType; }
    void SetBodyType(BodyType2D type);
    bool IsKinematic() const { return m_BodyType == BodyType2D::KINEMATIC; }
    // Switches between kinematic and dynamic (a static body becomes dynamic when cleared).
    void SetKinematic(bool kinematic);

    // The live mass (zero for kinematic and static bodies, as Box2D sees them).
    float Mass() const;
    void SetMass(float mass);
    void SetGravityScale(float scale);
    void SetDamping(float linear, float angular);
    void SetFixedRotation(bool fixed);
    void SetContinuousCollision(bool continuous);

    // Metres per second, world axes.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // An instant push at the centre of mass, in newton-seconds: velocity changes by impulse / mass.
    void AddImpulse(Vec2 impulse);

    // Where Box2D has the body now (the object's transform shows the same after a step).
    Vec2 Position() const;
    float RotationDegrees() const;

    const std::vector<Collider2D*>& Colliders() const { return m_Colliders; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    b2Body* LiveBody() const;
    // Box2D derives mass from shape densities; this puts the total back to m_Mass.
    void ApplyMass();

    PhysicsWorld* m_World = nullptr;
    b2Body* m_Body = nullptr;
    bool m_WarnedMass = false;
    bool m_Pending = false;  // waits to be built at the next flush
    int m_WorldIndex = -1;   // in the world's body list
    uint64_t m_SyncedChangeCount = 0;
    Vec2 m_PulledPosition;    // the pose last written to (or read from) the transform
    float m_PulledAngle = 0;  // radians
    std::vector<Collider2D*> m_Colliders;
};

}  // namespace keldra::engine
