#pragma once
// A ball: a 2D body the spring shoots along its own up direction. It cruises at a constant
// speed that every contact lowers by 3 % (never below 2), rolls its skin by how far it went,
// may be turned straight at the goal as it leaves a contact, vanishes into the goal button and
// is lost once it leaves the screen. Losing balls never ends a level.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra {

// What hazards and pick-ups may do to anything that counts as a ball.
class IBall {
public:
    virtual ~IBall() = default;
    virtual void Die() = 0;
};

class Ball : public engine::Component, public IBall {
public:
    // Cruising speed on enable is this share of m_Speed.
    static constexpr float CRUISE_SHARE = 0.8f;
    // Each contact keeps this share of the cruising speed, down to MINIMUM_MOVE_SPEED.
    static constexpr float CONTACT_SLOW_DOWN = 0.97f;
    static constexpr float MINIMUM_MOVE_SPEED = 2.0f;
    // The skin turns like a wheel of this radius, in units of the ball's scale.
    static constexpr float ROLL_RADIUS = 1.5f;
    static constexpr const char* GOAL_BUTTON_TAG = "Finish";

    // Steer a ball that leaves a contact towards the goal; on after start-up.
    static inline bool orbitSupport = false;
    // Widest angle (degrees) between motion and goal direction that is steered.
    static inline int32_t suppAngle = 15;

    const ViewportRect VIEW_PORT_RECT{0, 0, 1, 1};

    engine::Ref<engine::GameObject> m_SkinRoot;
    float m_Speed = 6;
    engine::Ref<engine::Collider2D> collider;

    // Launches the ball along its own up direction.
    void Shot();
    // Freezes the ball, keeping its velocity in m_Velocity.
    void Stop();
    // Caught by a thorn: the ball stays where it is, frozen, and takes no more part in physics.
    void HitThorn();
    void Die() override;
    // Replaces the visible skin; the plain skin takes the colour of the level's world.
    void SetSkinTemplate(const engine::Template& skinTemplate);

    float GetMoveSpeed() const { return m_MoveSpeed; }
    engine::Vec3 GetSavedVelocity() const { return m_Velocity; }
    bool IsDead() const { return m_IsDead; }
    engine::Rigidbody2D* GetRigidBody() const { return m_RigidBody.Get(); }

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

private:
    void RollSkin(engine::Vec2 direction, float speed);
    void SteerAtGoal();
    void ColourPlainSkin(engine::GameObject& skin) const;

    engine::Ref<engine::Rigidbody2D> m_RigidBody;
    float m_MoveSpeed = 0;
    engine::Vec3 m_Velocity;
    bool m_IsDead = false;
};

// Marks the scene object under which every ball lives, so balls stay put when a stage
// slides away.
class BallParent : public engine::Component {
public:
    static inline engine::Ref<engine::GameObject> ballParent;

    void Awake() override { ballParent = GetGameObject(); }
};

}  // namespace keldra
