// Point and ray queries in 2D, and the ray cast against the 3D boxes.
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace keldra::engine {

using bridge::FromBox2D;
using bridge::ToBox2D;

namespace {
// Rejects a layer outside the range before shifting, since shifting a 32-bit mask by a negative or
// too large amount is undefined. Layer 3 with mask 0b1000 passes, because the mask shifted right
// by 3 leaves 1.
bool OnLayers(const GameObject& object, uint32_t layerMask) {
    int layer = object.Layer();
    return layer >= 0 && layer < PhysicsSettings::LAYER_COUNT && (layerMask >> layer & 1u) != 0;
}

Collider2D* Accepted(const b2Fixture* fixture, uint32_t layerMask, bool includeTriggers) {
    Collider2D* collider = bridge::ColliderOf(fixture);
    if (collider == nullptr || (!includeTriggers && fixture->IsSensor())) return nullptr;
    return OnLayers(collider->GetGameObject(), layerMask) ? collider : nullptr;
}

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, uint32_t layerMask, bool includeTriggers)
        : m_Point(point), m_LayerMask(layerMask), m_IncludeTriggers(includeTriggers) {}
    // Returning true tells Box2D to go on and false ends the query, so the first fixture that
    // holds the point wins and overlapping colliders are not ranked. QueryAABB only matches
    // bounding boxes, hence the exact TestPoint.
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* collider = Accepted(fixture, m_LayerMask, m_IncludeTriggers);
        if (collider == nullptr || !fixture->TestPoint(m_Point)) return true;
        m_Found = collider;
        return false;
    }
    Collider2D* Found() const { return m_Found; }

private:
    b2Vec2 m_Point;
    uint32_t m_LayerMask;
    bool m_IncludeTriggers;
    Collider2D* m_Found = nullptr;
};

class RayQuery final : public b2RayCastCallback {
public:
    RayQuery(uint32_t layerMask, bool includeTriggers)
        : m_LayerMask(layerMask), m_IncludeTriggers(includeTriggers) {}
    // Box2D reports hits in no fixed order. Clipping the ray to each accepted hit means a later
    // report can only be nearer, so the fields end up with the closest one.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = Accepted(fixture, m_LayerMask, m_IncludeTriggers);
        if (collider == nullptr) return -1;  // look through it
        m_Collider = collider;
        m_Point = FromBox2D(point);
        m_Normal = FromBox2D(normal);
        m_Fraction = fraction;
        return fraction;  // only nearer hits from here on
    }

    Collider2D* m_Collider = nullptr;
    Vec2 m_Point;
    Vec2 m_Normal;
    float m_Fraction = 1;

private:
    uint32_t m_LayerMask;
    bool m_IncludeTriggers;
};

// Where the ray enters the box [lower, upper], in the box's own space. The ray parameter
// is the same in world and box space, as the box's transform is affine.
struct SlabHit {
    float distance;
    int axis;
    float side;  // -1 for the lower face, +1 for the upper
};

// Intersects the ray with three pairs of planes and keeps the latest entry and the earliest exit.
// On one axis with faces at -1 and 1, an origin at 3 and direction -1 give near 4 and far 2; they
// are swapped to 2 and 4, and side becomes 1 as the ray comes in through the upper face.
std::optional<SlabHit> EnterBox(Vec3 origin, Vec3 direction, Vec3 lower, Vec3 upper) {
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {lower.x, lower.y, lower.z};
    const float hi[3] = {upper.x, upper.y, upper.z};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    SlabHit hit{0, -1, 0};
    for (int axis = 0; axis < 3; ++axis) {
        // A direction component this close to zero would divide into huge or undefined values;
        // such a ray lies between the two planes for its whole length or never.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;  // parallel and outside
            continue;
        }
        float near = (lo[axis] - o[axis]) / d[axis];
        float far = (hi[axis] - o[axis]) / d[axis];
        float side = -1;
        if (near > far) {
            std::swap(near, far);
            side = 1;
        }
        if (near > enter) {
            enter = near;
            hit.axis = axis;
            hit.side = side;
        }
        exit = std::min(exit, far);
    }
    if (hit.axis < 0 || enter > exit || enter < 0) return std::nullopt;  // missed, behind, or from inside
    hit.distance = enter;
    return hit;
}
}  // namespace

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask, bool includeTriggers) {
    // Queries may run between steps, so changes made by game code since the last one are brought
    // into Box2D first.
    Synchronize();
    PointQuery query(ToBox2D(point), layerMask, includeTriggers);
    b2AABB box;
    // A small margin gives the broad phase a box with some area; TestPoint still decides with the
    // exact point.
    box.lowerBound = ToBox2D(point) - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = ToBox2D(point) + b2Vec2(b2_linearSlop, b2_linearSlop);
    m_World->QueryAABB(&query, box);
    return query.Found();
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                                  uint32_t layerMask, bool includeTriggers) {
    Vec2 unit = direction.Normalized();
    // The negated comparison also turns away NaN, and an infinite distance would put the end of
    // the ray at infinity.
    if (unit.SquaredLength() == 0 || !(maxDistance > 0) || !std::isfinite(maxDistance)) return std::nullopt;
    Synchronize();
    RayQuery query(layerMask, includeTriggers);
    m_World->RayCast(&query, ToBox2D(origin), ToBox2D(origin + unit * maxDistance));
    if (query.m_Collider == nullptr) return std::nullopt;
    return RaycastHit2D{query.m_Collider, &query.m_Collider->GetGameObject(), query.m_Point, query.m_Normal,
                        query.m_Fraction * maxDistance};
}

// Reads the contacts Box2D already holds, without synchronizing, so a plain move made since the
// last step does not show yet. The contact list belongs to the whole body, which is why each
// contact must be matched to a's own fixture.
bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    for (const b2Fixture* fixture : a.m_Fixtures) {
        for (const b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge != nullptr;
             edge = edge->next) {
            const b2Contact* contact = edge->contact;
            if (!contact->IsTouching()) continue;
            const b2Fixture* other = contact->GetFixtureA() == fixture   ? contact->GetFixtureB()
                                     : contact->GetFixtureB() == fixture ? contact->GetFixtureA()
                                                                         : nullptr;
            if (other != nullptr && bridge::ColliderOf(other) == &b) return true;
        }
    }
    return false;
}

std::optional<RaycastHit3D> PhysicsWorld::Raycast3D(Vec3 origin, Vec3 direction, uint32_t layerMask) const {
    Vec3 unit = direction.Normalized();
    if (unit.SquaredLength() == 0) return std::nullopt;
    std::optional<RaycastHit3D> nearest;
    for (BoxCollider3D* box : m_Boxes) {
        GameObject& object = box->GetGameObject();
        if (!OnLayers(object, layerMask)) continue;
        const Transform& transform = object.GetTransform();
        Vec3 scale = transform.LossyScale();
        if (scale.x == 0 || scale.y == 0 || scale.z == 0) continue;  // flat to nothing: no inverse
        const Mat4 toLocal = transform.WorldToLocal();
        Vec3 half{std::fabs(box->m_Size.x) * 0.5f, std::fabs(box->m_Size.y) * 0.5f,
                  std::fabs(box->m_Size.z) * 0.5f};
        // The local direction is not normalized again, so the distance stays in world units. For a
        // unit box scaled by 2 and a ray from x = -5 along +x, the local origin is -2.5 and the
        // direction 0.5; the near face at -0.5 gives (-0.5 + 2.5) / 0.5 = 4, matching the world
        // face at -1.
        auto hit = EnterBox(toLocal.TransformPoint(origin), toLocal.TransformVector(unit),
                            box->m_Center - half, box->m_Center + half);
        if (!hit || (nearest && hit->distance >= nearest->distance)) continue;
        // Normals go to the world through the inverse transpose, which keeps them
        // perpendicular to faces under non-uniform scale.
        const float* m = toLocal.m;
        const int column = hit->axis;
        Vec3 normal = Vec3{m[column], m[4 + column], m[8 + column]}.Normalized() * hit->side;
        nearest = RaycastHit3D{origin + unit * hit->distance, normal, hit->distance, box, &object};
    }
    return nearest;
}

}  // namespace keldra::engine
