#pragma once
// 2D collision shapes. A collider belongs to the nearest Rigidbody2D on its object or a
// parent; without one it is a static shape that follows its own transform (a stage that
// slides carries its walls). Shapes follow the object's world scale (Transform::LossyScale;
// a circle takes the larger of |x| and |y|). Disabling the component takes the shape out
// of the world (its contacts end); enabling it puts it back.
//
// Materials mix as Box2D mixes them: bounciness takes the larger of the two, friction the
// geometric mean, so a wall with bounciness 1 and friction 0 returns any ball at the speed
// it came in, and a friction of 0 on either side makes the contact frictionless.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace keldra::engine {

class PhysicsWorld;
class Rigidbody2D;

// Where a collider's own points go: collider-local x-y to the frame of the Box2D body
// that carries it, and how its radii scale.
struct ShapePlacement {
    float xx = 1, xy = 0, yx = 0, yy = 1;  // columns: where the local x and y axes go
    Vec2 origin;
    float radiusScale = 1;

    Vec2 Map(Vec2 local) const {
        return {xx * local.x + yx * local.y + origin.x, xy * local.x + yy * local.y + origin.y};
    }
    bool NearlyEquals(const ShapePlacement& other) const;
};

// Receives the shapes a collider is made of; it checks them and skips any Box2D cannot take.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void AddCircle(Vec2 centre, float radius) = 0;
    // Any winding, any count; concave outlines are split.
    virtual void AddPolygon(std::span<const Vec2> points) = 0;
    virtual void AddEdge(Vec2 from, Vec2 to) = 0;
};

class Collider2D : public Component {
public:
    // Content values, read when the collider joins the world. At run time use the setters
    // (or Refresh after writing fields), which rebuild the live shape.
    bool m_IsTrigger = false;  // a sensor: reports entries and exits, pushes nothing
    float m_Friction = 0.4f;
    float m_Bounciness = 0;  // 0 keeps nothing of the approach speed, 1 all of it
    Vec2 m_Offset;           // in the object's local units

    void SetTrigger(bool trigger);
    void SetFriction(float friction);
    void SetBounciness(float bounciness);
    void SetOffset(Vec2 offset);
    void Refresh();

    // The body this collider belongs to; null for a static collider without one.
    Rigidbody2D* AttachedBody() const;
    // Whether Box2D holds a shape for it now.
    bool IsInWorld() const;

    void OnEnable() override;
    void OnDisable() override;

    // Emits the shapes in collider-local units through `placement`.
    virtual void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const = 0;

private:
    friend class PhysicsWorld;

    // How many Box2D contacts currently join this collider to another one; only kept for
    // colliders made of several fixtures, where one contact per fixture pair would
    // otherwise report several entries.
    struct Touch {
        const Collider2D* other;
        int count;
    };

    PhysicsWorld* m_World = nullptr;
    Rigidbody2D* m_Body = nullptr;  // when attached to one
    b2Body* m_B2Body = nullptr;     // the body's, or its own static one
    bool m_OwnsB2Body = false;
    bool m_Pending = false;
    bool m_WarnedEmpty = false;
    int m_WorldIndex = -1;
    uint64_t m_SyncedChangeCount = 0;
    const Transform* m_SyncedParent = nullptr;
    int m_BuiltLayer = 0;
    ShapePlacement m_BuiltPlacement;
    std::vector<b2Fixture*> m_Fixtures;
    std::vector<Touch> m_Touches;
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 m_Size{1, 1};
    void SetSize(Vec2 size);
    void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
};

class CircleCollider2D final : public Collider2D {
public:
    float m_Radius = 0.5f;
    void SetRadius(float radius);
    void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
};

// A closed outline (either winding; concave is fine as long as it does not cross itself).
class PolygonCollider2D final : public Collider2D {
public:
    std::vector<Vec2> m_Points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    void SetPoints(std::vector<Vec2> points);
    void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
};

// An open chain of segments, solid from both sides.
class EdgeCollider2D final : public Collider2D {
public:
    std::vector<Vec2> m_Points = {{-0.5f, 0}, {0.5f, 0}};
    void SetPoints(std::vector<Vec2> points);
    void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const override;
};

}  // namespace keldra::engine
