/*
 * Keeps a Box2D world in step with the scene's physics components, in both directions. New 2D
 * bodies and colliders wait in pending lists until FlushPending builds their Box2D side. FixedStep
 * pushes transforms that the game changed into Box2D, steps it, pulls the results back into the
 * transforms, moves the 3D bodies and tells contacts. 2D bodies and colliders remember the
 * transform change count they last synchronized with; this is how a game move is told from the
 * world's own write. 3D bodies and boxes never enter Box2D.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PolygonPieces.h"

namespace keldra::engine {

using bridge::FromBox2D;
using bridge::Pose2D;
using bridge::PoseOf;
using bridge::ToBox2D;

namespace {
// Where the collider's local x-y plane lands in the frame of the body that carries it.
ShapePlacement PlacementIn(const Transform& collider, Pose2D frame) {
    const Mat4& world = collider.LocalToWorld();
    // Rotating by the negative angle undoes the frame's turn. A collider 2 to the right of a body
    // turned by 90 degrees gets the origin (0, -2) in the body's frame.
    const float c = std::cos(-frame.angle), s = std::sin(-frame.angle);
    auto intoFrame = [c, s](Vec2 v) { return Vec2{c * v.x - s * v.y, s * v.x + c * v.y}; };
    Vec2 xAxis = intoFrame({world.m[0], world.m[1]});
    Vec2 yAxis = intoFrame({world.m[4], world.m[5]});
    ShapePlacement placement;
    placement.xx = xAxis.x;
    placement.xy = xAxis.y;
    placement.yx = yAxis.x;
    placement.yy = yAxis.y;
    placement.origin = intoFrame(Vec2{world.m[12], world.m[13]} - frame.position);
    Vec3 scale = collider.LossyScale();
    // A circle cannot become an ellipse, so its radius follows the larger scale without its sign:
    // (2, -3) gives 3.
    placement.radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    return placement;
}

// Bodies resting on something that teleports must wake to notice it has gone.
void WakeTouching(b2Body& body) {
    for (b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next)
        edge->other->SetAwake(true);
}

void SetBodyPose(b2Body& body, Vec2 position, float angle) {
    body.SetTransform(ToBox2D(position), angle);
    body.SetAwake(true);
    // Dynamic bodies need no such help, as Box2D passes wakefulness on through their contacts.
    if (body.GetType() != b2_dynamicBody) WakeTouching(body);
}
}  // namespace

template <class T>
void PhysicsWorld::AddToList(std::vector<T*>& list, T& item) {
    if (item.m_WorldIndex >= 0) return;
    item.m_WorldIndex = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void PhysicsWorld::RemoveFromList(std::vector<T*>& list, T& item) {
    const int index = item.m_WorldIndex;
    if (index < 0 || static_cast<size_t>(index) >= list.size() || list[static_cast<size_t>(index)] != &item)
        return;
    // Fills the gap with the last item, so removal takes constant time but changes the order:
    // removing B from A, B, C, D leaves A, D, C. The item's own index is reset last, because it
    // may itself be the last item.
    T* last = list.back();
    list[static_cast<size_t>(index)] = last;
    last->m_WorldIndex = index;
    list.pop_back();
    item.m_WorldIndex = -1;
}

template <class T>
void PhysicsWorld::RemovePending(std::vector<T*>& pending, T& item) {
    // The flag spares the search when the item is not waiting. FlushPending lowers it before
    // building, so BuildBody's call here does not erase the entry that the loop is standing on.
    if (!item.m_Pending) return;
    item.m_Pending = false;
    std::erase(pending, &item);
}

// Starts on default settings, whose rows are all alike and need a single group, so taking the
// value of Filters() without a check holds. ApplySettings then replaces them.
PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : m_Filters(*PhysicsSettings{}.Filters()),
      m_Recorder(std::make_unique<ContactRecorder>(*this)),
      m_World(std::make_unique<b2World>(ToBox2D(m_Settings.gravity))) {
    m_World->SetContactListener(m_Recorder.get());
    // Settings that cannot be filtered leave the defaults in place, whole.
    if (Status status = ApplySettings(settings); !status) LogError("PhysicsWorld: ", status.ErrorMessage());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (a test tearing down out of order) must not reach it.
    m_World->SetContactListener(nullptr);
    for (Rigidbody2D* body : m_Bodies) {
        body->m_World = nullptr;
        body->m_Body = nullptr;
        body->m_WorldIndex = -1;
        body->m_Colliders.clear();
    }
    // Waiting bodies are not in m_Bodies until they are built, so they need their own loop.
    // Colliders join m_Colliders at once, waiting or not.
    for (Rigidbody2D* body : m_PendingBodies) body->m_World = nullptr;
    for (Collider2D* collider : m_Colliders) {
        collider->m_World = nullptr;
        collider->m_Body = nullptr;
        collider->m_B2Body = nullptr;
        collider->m_Fixtures.clear();
        collider->m_WorldIndex = -1;
    }
    for (BoxCollider3D* box : m_Boxes) box->m_World = nullptr;
    for (Rigidbody3D* body : m_Bodies3D) body->m_World = nullptr;
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    // MoveBodies3D reads gravity from m_Settings, so both copies must change together.
    m_Settings.gravity = gravity;
    m_World->SetGravity(ToBox2D(gravity));
}

Status PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    // The filters are worked out before anything is changed, so a failure leaves the old settings
    // whole.
    auto filters = settings.Filters();
    if (!filters) return filters.GetError();
    m_Settings = settings;
    m_Filters = *filters;
    m_World->SetGravity(ToBox2D(settings.gravity));
    for (Collider2D* collider : m_Colliders) {
        if (collider->m_B2Body != nullptr) Refilter(*collider);
    }
    return {};
}

// --- Joining and leaving -------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    body.m_World = this;
    // A body kept by DisableBody is only switched on again. The impossible change count makes the
    // next push compare its pose with the transform.
    if (body.m_Body != nullptr) {
        body.m_Body->SetEnabled(true);
        body.m_SyncedChangeCount = ~uint64_t{0};  // it may have been moved while away
        return;
    }
    // A first-time body waits, because Box2D refuses new bodies during its step; its fields are
    // read when it is built, so changes made until then count.
    if (!body.m_Pending) {
        body.m_Pending = true;
        m_PendingBodies.push_back(&body);
    }
}

void PhysicsWorld::DisableBody(Rigidbody2D& body) {
    RemovePending(m_PendingBodies, body);
    if (body.m_Body == nullptr) return;
    if (body.GetGameObject().IsDestroying()) {
        RemoveBody(body);
        return;
    }
    // Kept, with its velocity, for when the object comes back.
    body.m_Body->SetEnabled(false);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
    RemovePending(m_PendingBodies, body);
    if (body.m_Body == nullptr) return;
    // Destroying the Box2D body ends its contacts while the colliders still know it.
    m_World->DestroyBody(body.m_Body);
    body.m_Body = nullptr;
    // The Box2D body took the fixtures with it, so the colliders only drop their pointers; calling
    // DestroyFixture on them now would touch freed memory.
    std::vector<Collider2D*> orphans = std::move(body.m_Colliders);
    body.m_Colliders.clear();
    for (Collider2D* collider : orphans) {
        collider->m_Fixtures.clear();
        collider->m_Touches.clear();
        collider->m_Body = nullptr;
        collider->m_B2Body = nullptr;
        // Still enabled: it finds another body or stands alone at the next flush.
        if (collider->m_World == this && !collider->m_Pending) {
            collider->m_Pending = true;
            m_PendingColliders.push_back(collider);
        }
    }
    RemoveFromList(m_Bodies, body);
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
    collider.m_World = this;
    AddToList(m_Colliders, collider);
    if (!collider.m_Pending) {
        collider.m_Pending = true;
        m_PendingColliders.push_back(&collider);
    }
}

// Leaves the waiting list first, so that a later flush cannot build a collider that is gone.
// Detaching ends its contacts, and those exits are recorded and told at a later dispatch.
void PhysicsWorld::RemoveCollider(Collider2D& collider) {
    RemovePending(m_PendingColliders, collider);
    DetachCollider(collider);
    RemoveFromList(m_Colliders, collider);
    collider.m_World = nullptr;
}

void PhysicsWorld::RebuildCollider(Collider2D& collider) {
    if (collider.m_B2Body == nullptr) return;  // pending ones read their fields when built
    Pose2D frame = collider.m_Body != nullptr ? PoseOf(collider.m_Body->GetTransform())
                                              : PoseOf(collider.GetTransform());
    // The placement must be refreshed before CreateFixtures, which builds the shapes from
    // m_BuiltPlacement.
    collider.m_BuiltPlacement = PlacementIn(collider.GetTransform(), frame);
    DestroyFixtures(collider);
    CreateFixtures(collider);
    // Box2D recalculates a body's mass when fixtures come and go, so the mass set on the
    // Rigidbody2D is put back afterwards.
    if (collider.m_Body != nullptr) collider.m_Body->ApplyMass();
}

void PhysicsWorld::UpdateMaterial(Collider2D& collider) {
    for (b2Fixture* fixture : collider.m_Fixtures) {
        fixture->SetFriction(std::max(0.0f, collider.m_Friction));
        fixture->SetRestitution(std::max(0.0f, collider.m_Bounciness));
    }
    // Box2D mixes the materials once per contact; mix the live ones again.
    if (collider.m_B2Body == nullptr) return;
    for (b2ContactEdge* edge = collider.m_B2Body->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (bridge::ColliderOf(contact->GetFixtureA()) != &collider &&
            bridge::ColliderOf(contact->GetFixtureB()) != &collider)
            continue;
        contact->ResetFriction();
        contact->ResetRestitution();
    }
}

// A 3D box needs no building: Raycast3D reads its transform and size afresh each time.
void PhysicsWorld::AddBox(BoxCollider3D& box) {
    box.m_World = this;
    AddToList(m_Boxes, box);
}

void PhysicsWorld::RemoveBox(BoxCollider3D& box) {
    RemoveFromList(m_Boxes, box);
    box.m_World = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody3D& body) {
    body.m_World = this;
    AddToList(m_Bodies3D, body);
}

void PhysicsWorld::RemoveBody(Rigidbody3D& body) {
    RemoveFromList(m_Bodies3D, body);
    body.m_World = nullptr;
}

// --- Building --------------------------------------------------------------------------

void PhysicsWorld::FlushPending() {
    if (m_PendingBodies.empty() && m_PendingColliders.empty()) return;
    if (m_World->IsLocked()) {
        LogError("PhysicsWorld: cannot add bodies during the Box2D step; they join after it");
        return;
    }
    // Index loops: building may not add to these lists, but keeps them valid if it did.
    for (size_t i = 0; i < m_PendingBodies.size(); ++i) {
        Rigidbody2D* body = m_PendingBodies[i];
        body->m_Pending = false;
        if (body->m_Body == nullptr) BuildBody(*body);
    }
    m_PendingBodies.clear();
    for (size_t i = 0; i < m_PendingColliders.size(); ++i) {
        Collider2D* collider = m_PendingColliders[i];
        if (!collider->m_Pending) continue;
        collider->m_Pending = false;
        if (collider->m_B2Body == nullptr) AttachCollider(*collider);
    }
    m_PendingColliders.clear();
}

void PhysicsWorld::BuildBody(Rigidbody2D& body) {
    // AttachCollider may build a body before its turn, so it is taken off the waiting list here.
    RemovePending(m_PendingBodies, body);
    body.m_World = this;
    Transform& transform = body.GetTransform();
    Pose2D pose = PoseOf(transform);
    b2BodyDef definition;
    definition.type = ToBox2D(body.m_BodyType);
    definition.position = ToBox2D(pose.position);
    definition.angle = pose.angle;
    definition.gravityScale = body.m_GravityScale;
    definition.linearDamping = std::max(0.0f, body.m_LinearDamping);
    definition.angularDamping = std::max(0.0f, body.m_AngularDamping);
    definition.fixedRotation = body.m_FixedRotation;
    definition.bullet = body.m_ContinuousCollision;
    definition.enabled = body.IsActiveAndEnabled();
    body.m_Body = m_World->CreateBody(&definition);
    // Recorded as already in step, so the first push does not teleport the body and the first pull
    // writes only if the step moved it.
    body.m_SyncedChangeCount = transform.ChangeCount();
    body.m_PulledPosition = pose.position;
    body.m_PulledAngle = pose.angle;
    AddToList(m_Bodies, body);
    // m_Body must be set by now, because AttachCollider builds any body that lacks one. Mass comes
    // last, as it depends on the fixtures adopted.
    AdoptColliders(body);
    body.ApplyMass();
}

void PhysicsWorld::AdoptColliders(Rigidbody2D& body) {
    // Colliders that stood alone (or belonged to a body further up) now belong to this one.
    for (Collider2D* collider : body.GetGameObject().GetComponentsInChildren<Collider2D>()) {
        if (collider->m_World != this || collider->m_B2Body == nullptr) continue;
        if (FindBodyFor(*collider) == collider->m_Body) continue;
        DetachCollider(*collider);
        AttachCollider(*collider);
    }
}

// Null means that no Rigidbody2D carries the collider; AttachCollider then gives it a static body
// of its own.
Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D& collider) {
    return collider.GetGameObject().GetComponentInParent<Rigidbody2D>();
}

void PhysicsWorld::AttachCollider(Collider2D& collider) {
    collider.m_Pending = false;
    Transform& transform = collider.GetTransform();
    Pose2D frame;
    if (Rigidbody2D* body = FindBodyFor(collider)) {
        if (body->m_Body == nullptr) BuildBody(*body);  // a disabled body still carries its shapes
        collider.m_Body = body;
        collider.m_B2Body = body->m_Body;
        body->m_Colliders.push_back(&collider);
        frame = PoseOf(body->GetTransform());
    } else {
        // The static body takes the collider's own pose, so the placement has its origin at zero
        // and holds little but the scale.
        frame = PoseOf(transform);
        b2BodyDef definition;
        definition.type = b2_staticBody;
        definition.position = ToBox2D(frame.position);
        definition.angle = frame.angle;
        collider.m_B2Body = m_World->CreateBody(&definition);
        collider.m_OwnsB2Body = true;
    }
    collider.m_SyncedChangeCount = transform.ChangeCount();
    collider.m_SyncedParent = transform.Parent();
    collider.m_BuiltPlacement = PlacementIn(transform, frame);
    CreateFixtures(collider);
    if (collider.m_Body != nullptr) collider.m_Body->ApplyMass();
}

void PhysicsWorld::DetachCollider(Collider2D& collider) {
    // Fixtures go first, while m_B2Body still points at the body that holds them. For a collider
    // that was never built, nothing is destroyed here.
    DestroyFixtures(collider);
    if (collider.m_OwnsB2Body && collider.m_B2Body != nullptr) m_World->DestroyBody(collider.m_B2Body);
    if (Rigidbody2D* body = collider.m_Body) {
        std::erase(body->m_Colliders, &collider);
        body->ApplyMass();
    }
    collider.m_Body = nullptr;
    collider.m_B2Body = nullptr;
    collider.m_OwnsB2Body = false;
    collider.m_Touches.clear();
}

void PhysicsWorld::DestroyFixtures(Collider2D& collider) {
    // Ends the fixtures' contacts first (Box2D reports them), then forgets the fixtures.
    for (b2Fixture* fixture : collider.m_Fixtures) collider.m_B2Body->DestroyFixture(fixture);
    // The list is emptied only after the loop, because RecordContact looks at its size while
    // contacts end to decide whether to count them.
    collider.m_Fixtures.clear();
}

namespace {
// Checks each shape before Box2D sees it: Box2D asserts on polygons that are too small
// to solve, so a collider scaled to nothing simply has no shape.
class FixtureSink final : public ShapeSink {
public:
    FixtureSink(b2Body& body, const b2FixtureDef& definition, std::vector<b2Fixture*>& fixtures)
        : m_Body(&body), m_Definition(definition), m_Fixtures(&fixtures) {}

    void AddCircle(Vec2 centre, float radius) override {
        // Written as a negated comparison so that NaN is refused too.
        if (!(radius >= MINIMUM_SIZE) || !std::isfinite(radius)) return;
        b2CircleShape shape;
        shape.m_p = ToBox2D(centre);
        shape.m_radius = radius;
        Create(shape);
    }

    void AddPolygon(std::span<const Vec2> points) override {
        if (points.size() > MAXIMUM_POINTS) {
            LogError("PolygonCollider2D: more than ", MAXIMUM_POINTS, " points; the rest are left out");
            points = points.first(MAXIMUM_POINTS);
        }
        // Box2D takes only convex polygons with at most b2_maxPolygonVertices corners, so an
        // outline may turn into several fixtures. That is what makes CountTouch necessary.
        std::vector<Vec2> outline = polygon::Simplify(points, b2_linearSlop);
        for (const auto& piece : polygon::ConvexPieces(outline, b2_maxPolygonVertices)) {
            if (!IsSolvable(piece)) continue;
            b2Vec2 vertices[b2_maxPolygonVertices];
            for (size_t i = 0; i < piece.size(); ++i) vertices[i] = ToBox2D(piece[i]);
            b2PolygonShape shape;
            shape.Set(vertices, static_cast<int32>(piece.size()));
            Create(shape);
        }
    }

    void AddEdge(Vec2 from, Vec2 to) override {
        if (!((to - from).Length() >= b2_linearSlop)) return;
        b2EdgeShape shape;
        shape.SetTwoSided(ToBox2D(from), ToBox2D(to));
        Create(shape);
    }

private:
    static constexpr float MINIMUM_SIZE = 1e-4f;  // metres
    static constexpr float MINIMUM_AREA = 1e-6f;  // square metres
    static constexpr size_t MAXIMUM_POINTS = 256;

    static bool IsSolvable(const std::vector<Vec2>& piece) {
        if (piece.size() < 3 || piece.size() > b2_maxPolygonVertices) return false;
        for (size_t i = 0; i < piece.size(); ++i) {
            if (!std::isfinite(piece[i].x) || !std::isfinite(piece[i].y)) return false;
            for (size_t j = i + 1; j < piece.size(); ++j) {
                if ((piece[i] - piece[j]).Length() < b2_linearSlop) return false;
            }
        }
        // The helper gives twice the area, hence the factor 2. Corners (0, 0), (1, 0) and (0.5,
        // 0.000001) lie far apart, yet twice their area is 0.000001, below the limit of 0.000002.
        return polygon::TwiceSignedArea(piece) >= 2 * MINIMUM_AREA;
    }

    void Create(const b2Shape& shape) {
        m_Definition.shape = &shape;
        m_Fixtures->push_back(m_Body->CreateFixture(&m_Definition));
    }

    b2Body* m_Body;
    b2FixtureDef m_Definition;
    std::vector<b2Fixture*>* m_Fixtures;
};
}  // namespace

void PhysicsWorld::CreateFixtures(Collider2D& collider) {
    b2FixtureDef definition;
    definition.friction = std::max(0.0f, collider.m_Friction);
    definition.restitution = std::max(0.0f, collider.m_Bounciness);
    definition.restitutionThreshold = RESTITUTION_THRESHOLD;
    // Density only spreads the mass; Rigidbody2D sets the total to m_Mass.
    definition.density = collider.m_IsTrigger ? 0.0f : 1.0f;
    definition.isSensor = collider.m_IsTrigger;
    // A layer out of range borrows the filter of the nearest valid one. The unclamped number is
    // stored in m_BuiltLayer, so PushMovedColliders sees no difference and does not refilter at
    // each call.
    int layer = std::clamp(collider.GetGameObject().Layer(), 0, PhysicsSettings::LAYER_COUNT - 1);
    definition.filter.categoryBits = m_Filters[static_cast<size_t>(layer)].categoryBits;
    definition.filter.maskBits = m_Filters[static_cast<size_t>(layer)].maskBits;
    bridge::MarkMadeBy(definition, collider);
    collider.m_BuiltLayer = collider.GetGameObject().Layer();

    FixtureSink sink(*collider.m_B2Body, definition, collider.m_Fixtures);
    collider.BuildShapes(collider.m_BuiltPlacement, sink);
    // Warns once per collider, and not when the scale is zero in both x and y, where no shape can
    // be expected.
    if (collider.m_Fixtures.empty() && collider.m_BuiltPlacement.radiusScale > 0 && !collider.m_WarnedEmpty) {
        collider.m_WarnedEmpty = true;
        LogWarning("Collider on '", collider.GetGameObject().Name(),
                   "': its shape is too small or empty to collide");
    }
}

// Changes the bits on live fixtures instead of rebuilding them; Box2D then checks their contacts
// against the new filter.
void PhysicsWorld::Refilter(Collider2D& collider) {
    collider.m_BuiltLayer = collider.GetGameObject().Layer();
    int layer = std::clamp(collider.m_BuiltLayer, 0, PhysicsSettings::LAYER_COUNT - 1);
    b2Filter filter;
    filter.categoryBits = m_Filters[static_cast<size_t>(layer)].categoryBits;
    filter.maskBits = m_Filters[static_cast<size_t>(layer)].maskBits;
    for (b2Fixture* fixture : collider.m_Fixtures) fixture->SetFilterData(filter);
}

// --- The step --------------------------------------------------------------------------

void PhysicsWorld::FixedStep() {
    // Cleared here and not after the step, so the counts also take in pushes made by queries until
    // the next step.
    m_Stats = {};
    Synchronize();
    m_World->Step(Time::FIXED_DELTA_TIME, m_Settings.velocityIterations, m_Settings.positionIterations);
    // Pulling and the 3D moves come before dispatch, so callbacks read transforms that already
    // show this step.
    PullBodies();
    MoveBodies3D();
    DispatchContacts();
}

void PhysicsWorld::Synchronize() {
    // Flushing first builds what is new and records it as in step, so that the two pushes only
    // deal with real moves.
    FlushPending();
    PushMovedBodies();
    PushMovedColliders();
}

void PhysicsWorld::PushMovedBodies() {
    for (Rigidbody2D* body : m_Bodies) {
        b2Body* box = body->m_Body;
        // A disabled body keeps its old change count, and AddBody forces a comparison when it
        // returns.
        if (!box->IsEnabled()) continue;
        const Transform& transform = body->GetTransform();
        const uint64_t changeCount = transform.ChangeCount();
        if (changeCount == body->m_SyncedChangeCount) continue;
        body->m_SyncedChangeCount = changeCount;
        Pose2D pose = PoseOf(transform);
        // The count can also rise without a change of pose in the plane; then the body is neither
        // teleported nor woken.
        if (bridge::SamePose(pose, FromBox2D(box->GetPosition()), box->GetAngle())) continue;
        SetBodyPose(*box, pose.position, pose.angle);
        body->m_PulledPosition = pose.position;
        body->m_PulledAngle = pose.angle;
        ++m_Stats.pushedBodies;
    }
}

void PhysicsWorld::PushMovedColliders() {
    for (Collider2D* collider : m_Colliders) {
        if (collider->m_B2Body == nullptr) continue;
        if (collider->GetTransform().ChangeCount() != collider->m_SyncedChangeCount) SyncCollider(*collider);
        // A layer change does not touch the transform, so it is checked on its own.
        if (collider->GetGameObject().Layer() != collider->m_BuiltLayer) Refilter(*collider);
    }
}

void PhysicsWorld::SyncCollider(Collider2D& collider) {
    Transform& transform = collider.GetTransform();
    collider.m_SyncedChangeCount = transform.ChangeCount();
    if (transform.Parent() != collider.m_SyncedParent) {
        // Moved to another parent: it may belong to another body now.
        collider.m_SyncedParent = transform.Parent();
        if (FindBodyFor(collider) != collider.m_Body) {
            DetachCollider(collider);
            AttachCollider(collider);
            ++m_Stats.rebuiltColliders;
            return;
        }
    }
    Pose2D frame;
    if (collider.m_OwnsB2Body) {
        frame = PoseOf(transform);
        b2Body& box = *collider.m_B2Body;
        // A collider standing alone is moved with its static body, which keeps its fixtures; only
        // a changed scale or skew gets as far as a rebuild.
        if (!bridge::SamePose(frame, FromBox2D(box.GetPosition()), box.GetAngle())) {
            SetBodyPose(box, frame.position, frame.angle);
            ++m_Stats.movedStaticColliders;
        }
    } else {
        frame = PoseOf(collider.m_Body->GetTransform());
    }
    ShapePlacement placement = PlacementIn(transform, frame);
    // When body and child move together by (5, 0), the child's place in the body's frame is the
    // same, so its fixtures and contacts stay.
    if (placement.NearlyEquals(collider.m_BuiltPlacement)) return;
    collider.m_BuiltPlacement = placement;
    DestroyFixtures(collider);
    CreateFixtures(collider);
    if (collider.m_Body != nullptr) collider.m_Body->ApplyMass();
    ++m_Stats.rebuiltColliders;
}

namespace {
void WritePose(Transform& transform, const b2Vec2& position, float angle, bool turned) {
    // Without a parent, local and world pose are the same, so the local setters will do. The z
    // position is kept, and the rotation is only written when the body has turned.
    if (transform.Parent() == nullptr) {
        transform.SetLocalPosition({position.x, position.y, transform.LocalPosition().z});
        if (turned) transform.SetLocalRotation(bridge::WithZAngle(transform.LocalRotation(), angle));
    } else {
        transform.SetPosition({position.x, position.y, transform.Position().z});
        if (turned) transform.SetRotation(bridge::WithZAngle(transform.Rotation(), angle));
    }
}
}  // namespace

void PhysicsWorld::PullBodies() {
    for (Rigidbody2D* body : m_Bodies) {
        b2Body* box = body->m_Body;
        if (box->GetType() == b2_staticBody || !box->IsEnabled()) continue;
        const b2Vec2& position = box->GetPosition();
        const float angle = box->GetAngle();
        // An exact comparison works, because the stored values are copies of what Box2D held; a
        // body at rest costs no transform write.
        const bool moved = position.x != body->m_PulledPosition.x || position.y != body->m_PulledPosition.y;
        const bool turned = angle != body->m_PulledAngle;
        if (!moved && !turned) continue;
        Transform& transform = body->GetTransform();
        WritePose(transform, position, angle, turned);
        body->m_PulledPosition = FromBox2D(position);
        body->m_PulledAngle = angle;
        // Our own write, not a game move: the next push must not teleport the body back.
        body->m_SyncedChangeCount = transform.ChangeCount();
        // The colliders moved along with the body, so their places in its frame are unchanged and
        // SyncCollider can be spared.
        for (Collider2D* collider : body->m_Colliders) {
            collider->m_SyncedChangeCount = collider->GetTransform().ChangeCount();
        }
        ++m_Stats.pulledBodies;
    }
}

void PhysicsWorld::MoveBodies3D() {
    const float step = Time::FIXED_DELTA_TIME;
    const Vec3 gravity{m_Settings.gravity.x, m_Settings.gravity.y, 0};
    for (Rigidbody3D* body : m_Bodies3D) {
        if (body->m_IsKinematic) continue;
        body->m_Velocity += gravity * (body->m_GravityScale * step);
        // Dividing by 1 + step * damping slows the motion without ever reversing it, however
        // strong the damping. A step of 0.02 s with damping 5 would keep 1 / 1.1, about 91
        // percent.
        body->m_Velocity *= 1.0f / (1.0f + step * std::max(0.0f, body->m_LinearDamping));
        body->m_AngularVelocity *= 1.0f / (1.0f + step * std::max(0.0f, body->m_AngularDamping));
        Transform& transform = body->GetTransform();
        if (body->m_Velocity.SquaredLength() > 0)
            transform.SetPosition(transform.Position() + body->m_Velocity * step);
        // The vector's direction is the axis and its length the speed in degrees: (0, 90, 0) over
        // 0.02 s turns 1.8 degrees about y. The turn is multiplied on the left, so the axis is a
        // world axis, and normalizing keeps rounding from building up.
        const float degreesPerSecond = body->m_AngularVelocity.Length();
        if (degreesPerSecond > 0) {
            Quat turn = Quat::AngleAxis(degreesPerSecond * step, body->m_AngularVelocity);
            transform.SetRotation((turn * transform.Rotation()).Normalized());
        }
    }
}

}  // namespace keldra::engine
