// Contacts: written down while Box2D steps, told to the components after it.
#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace keldra::engine {

using bridge::FromBox2D;

namespace {
// Null when the collider sits on its body's own object or has no body, so an event names the body
// object only when it is a second receiver. Without this check Deliver would tell the same object
// twice.
GameObject* BodyObjectBesides(const Collider2D& collider) {
    Rigidbody2D* body = collider.AttachedBody();
    if (body == nullptr || &body->GetGameObject() == &collider.GetGameObject()) return nullptr;
    return &body->GetGameObject();
}
}  // namespace

// Reduces fixture contacts to one enter and one exit for each pair of colliders. With a
// three-piece polygon landing on a box, the begins return true, false, false while the count
// climbs to 3; the ends return false, false, true as it falls to 0 and the entry is erased. Both
// calls must pick the same keeper, so the choice rests only on fixture counts and addresses.
bool PhysicsWorld::CountTouch(Collider2D& a, Collider2D& b, bool begin) {
    // The count lives with a collider made of several fixtures (the lower address when both are).
    const bool aKeeps = a.m_Fixtures.size() > 1 && (b.m_Fixtures.size() <= 1 || std::less<>()(&a, &b));
    Collider2D& keeper = aKeeps ? a : b;
    const Collider2D* other = aKeeps ? &b : &a;
    auto& touches = keeper.m_Touches;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [other](const auto& touch) { return touch.other == other; });
    if (begin) {
        if (it != touches.end()) return ++it->count == 1;
        touches.push_back({other, 1});
        return true;
    }
    // An end without a counted begin, for instance after DetachCollider cleared the counts,
    // reports nothing.
    if (it == touches.end()) return false;
    if (--it->count > 0) return false;
    touches.erase(it);
    return true;
}

void PhysicsWorld::RecordContact(b2Contact& contact, bool begin) {
    b2Fixture* fixtureA = contact.GetFixtureA();
    b2Fixture* fixtureB = contact.GetFixtureB();
    Collider2D* a = bridge::ColliderOf(fixtureA);
    Collider2D* b = bridge::ColliderOf(fixtureB);
    if (a == nullptr || b == nullptr) return;
    // Two single-fixture colliders can share only one contact, so they skip the counting.
    if ((a->m_Fixtures.size() > 1 || b->m_Fixtures.size() > 1) && !CountTouch(*a, *b, begin)) return;

    const bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    ContactEvent& event = m_Events.emplace_back();
    event.kind = trigger ? (begin ? ContactKind::TRIGGER_ENTER : ContactKind::TRIGGER_EXIT)
                         : (begin ? ContactKind::COLLISION_ENTER : ContactKind::COLLISION_EXIT);
    event.objectA = &a->GetGameObject();
    event.bodyObjectA = BodyObjectBesides(*a);
    event.objectB = &b->GetGameObject();
    event.bodyObjectB = BodyObjectBesides(*b);
    // Trigger callbacks receive only the other object, so the point, normal and velocity are not
    // worked out.
    if (trigger) return;

    b2Body* bodyA = fixtureA->GetBody();
    b2Body* bodyB = fixtureB->GetBody();
    if (contact.GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        event.point = FromBox2D(manifold.points[0]);
        event.normal = FromBox2D(manifold.normal);
        // B's velocity as seen from A at the contact point, which includes the spin of both
        // bodies.
        event.relativeVelocity = FromBox2D(bodyB->GetLinearVelocityFromWorldPoint(manifold.points[0]) -
                                           bodyA->GetLinearVelocityFromWorldPoint(manifold.points[0]));
    } else {
        // Parted already: there is no contact point left, only how they move.
        event.point = {};
        event.normal = {};
        event.relativeVelocity = FromBox2D(bodyB->GetLinearVelocity() - bodyA->GetLinearVelocity());
    }
}

void PhysicsWorld::DispatchContacts() {
    if (m_Events.empty()) return;
    // Contacts that end during the callbacks (a collider disabled there) go into the fresh
    // list and are told after the next step.
    std::swap(m_Events, m_Dispatching);
    for (const ContactEvent& event : m_Dispatching) {
        Deliver(event, true);
        Deliver(event, false);
        ++m_Stats.dispatchedContacts;
    }
    m_Dispatching.clear();
}

void PhysicsWorld::Deliver(const ContactEvent& event, bool toA) {
    const Ref<GameObject>& self = toA ? event.objectA : event.objectB;
    const Ref<GameObject>& selfBody = toA ? event.bodyObjectA : event.bodyObjectB;
    const Ref<GameObject>& other = toA ? event.objectB : event.objectA;
    Collision2D collision;
    collision.point = event.point;
    // Box2D's normal points from A to B, and the velocity is B's relative to A. Negating both for
    // B means each receiver sees the normal pointing from itself towards the other, and the
    // other's velocity relative to its own.
    collision.normal = toA ? event.normal : -event.normal;
    collision.relativeVelocity = toA ? event.relativeVelocity : -event.relativeVelocity;
    for (const Ref<GameObject>* receiver : {&self, &selfBody}) {
        GameObject* target = receiver->Get();
        // Checked again for each receiver, because the callbacks of the one before may have
        // destroyed either object and emptied its Ref.
        if (target == nullptr || other.Get() == nullptr) continue;
        collision.other = other.Get();
        Notify(*target, *receiver, other, event.kind, collision);
    }
}

void PhysicsWorld::Notify(GameObject& target, const Ref<GameObject>& targetRef, const Ref<GameObject>& other,
                          ContactKind kind, const Collision2D& collision) {
    // Index loop: a callback may add components; none are removed before the frame ends.
    const auto& components = target.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        // A callback may destroy or deactivate either object; stop telling at once.
        if (!targetRef || !other || !target.ActiveInHierarchy()) return;
        Component& component = *components[i];
        // Components are checked one by one, so a callback that disables a later component keeps
        // it from hearing of this contact.
        if (!component.IsAlive() || !component.IsEnabled()) continue;
        switch (kind) {
            case ContactKind::COLLISION_ENTER:
                component.OnCollisionEnter2D(collision);
                break;
            case ContactKind::COLLISION_EXIT:
                component.OnCollisionExit2D(collision);
                break;
            case ContactKind::TRIGGER_ENTER:
                component.OnTriggerEnter2D(*other);
                break;
            case ContactKind::TRIGGER_EXIT:
                component.OnTriggerExit2D(*other);
                break;
        }
    }
}

}  // namespace keldra::engine
