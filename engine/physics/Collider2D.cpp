/*
 * Colliders join the PhysicsWorld when enabled, leave it when disabled, and describe their outline
 * to it. Setters store the new value first and then ask the world to rebuild the shape or update
 * the material; while m_World is null they only store it. In BuildShapes each type adds m_Offset
 * to its local points, maps them through the placement and hands the result to the sink.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsMissing.h"
#include "engine/physics/PhysicsWorld.h"

namespace keldra::engine {

// The tolerance is relative for large values and absolute below 1: 1000 and 1000.005 match (limit
// 0.01), while 0 and 0.005 do not (limit 0.00001).
bool ShapePlacement::NearlyEquals(const ShapePlacement& other) const {
    auto near = [](float a, float b) {
        return std::fabs(a - b) <= 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)});
    };
    return near(xx, other.xx) && near(xy, other.xy) && near(yx, other.yx) && near(yy, other.yy) &&
           near(origin.x, other.origin.x) && near(origin.y, other.origin.y) &&
           near(radiusScale, other.radiusScale);
}

void Collider2D::OnEnable() {
    PhysicsWorld* world = GetRuntime().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        WarnNoPhysicsWorld(*this, "Collider");
        return;
    }
    world->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (m_World != nullptr) m_World->RemoveCollider(*this);
}

Rigidbody2D* Collider2D::AttachedBody() const {
    // Not a plain getter: the world flushes its pending work before m_Body is read, as IsInWorld
    // does before it looks at the fixtures.
    if (m_World != nullptr) m_World->FlushPending();
    return m_Body;
}

bool Collider2D::IsInWorld() const {
    if (m_World != nullptr) m_World->FlushPending();
    return !m_Fixtures.empty();
}

void Collider2D::Refresh() {
    if (m_World != nullptr) m_World->RebuildCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    // Setting the same value again must not reach Refresh, which would break off contacts that
    // still hold.
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    Refresh();  // a contact cannot turn from solid to sensor: end it and start anew
}

void Collider2D::SetFriction(float friction) {
    m_Friction = friction;
    // Friction and bounciness go through UpdateMaterial, with no call to rebuild the shape.
    if (m_World != nullptr) m_World->UpdateMaterial(*this);
}

void Collider2D::SetBounciness(float bounciness) {
    m_Bounciness = bounciness;
    if (m_World != nullptr) m_World->UpdateMaterial(*this);
}

void Collider2D::SetOffset(Vec2 offset) {
    m_Offset = offset;
    Refresh();
}

void BoxCollider2D::SetSize(Vec2 size) {
    m_Size = size;
    Refresh();
}

void BoxCollider2D::BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const {
    // A negative size gives the same box as a positive one: size (2, -1) at offset (3, 0) spans x
    // 2 to 4 and y -0.5 to 0.5.
    Vec2 half{std::fabs(m_Size.x) * 0.5f, std::fabs(m_Size.y) * 0.5f};
    const Vec2 corners[4] = {
        placement.Map(m_Offset + Vec2{-half.x, -half.y}), placement.Map(m_Offset + Vec2{half.x, -half.y}),
        placement.Map(m_Offset + Vec2{half.x, half.y}), placement.Map(m_Offset + Vec2{-half.x, half.y})};
    sink.AddPolygon(corners);
}

void CircleCollider2D::SetRadius(float radius) {
    m_Radius = radius;
    Refresh();
}

void CircleCollider2D::BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const {
    // Only the centre goes through the full map; the radius takes a single factor, so uneven scale
    // leaves the circle round.
    sink.AddCircle(placement.Map(m_Offset), std::fabs(m_Radius) * placement.radiusScale);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    m_Points = std::move(points);
    Refresh();
}

void PolygonCollider2D::BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const {
    std::vector<Vec2> mapped;
    mapped.reserve(m_Points.size());
    for (Vec2 point : m_Points) mapped.push_back(placement.Map(m_Offset + point));
    sink.AddPolygon(mapped);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    m_Points = std::move(points);
    Refresh();
}

void EdgeCollider2D::BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const {
    // Starting at 1 makes n points give n - 1 edges, and an empty or one-point list gives none.
    for (size_t i = 1; i < m_Points.size(); ++i) {
        sink.AddEdge(placement.Map(m_Offset + m_Points[i - 1]), placement.Map(m_Offset + m_Points[i]));
    }
}

}  // namespace keldra::engine
