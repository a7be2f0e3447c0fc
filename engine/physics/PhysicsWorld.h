#pragma once
// The 2D physics of a runtime: one Box2D world, stepped once per fixed step, and the few
// 3D queries and bodies the game needs. Add it with runtime.AddSystem; the physics
// components find it themselves.
//
// One fixed step:
//   1. bodies and colliders enabled since the last step join the world;
//   2. transforms moved by game code (their ChangeCount grew) are pushed into Box2D:
//      bodies teleport, static colliders follow their objects, rescaled shapes are rebuilt,
//      a changed object layer is filtered anew;
//   3. Box2D steps 0.02 s; a listener only writes down which contacts began and ended;
//   4. dynamic and kinematic bodies write their position and z rotation back to their
//      objects (which does not count as a game move next step); Rigidbody3D bodies move;
//   5. the contacts written down are told to the components of both objects (and of the
//      body's object when the collider sits on a child of it). Nothing reaches an object
//      destroyed in the meantime, or a side whose other object is gone.
// Game code never runs inside Box2D's step, so the Box2D world is never changed while it
// is locked; components join and leave it at once from their callbacks.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"

class b2World;
class b2Contact;
class b2Body;

namespace keldra::engine {

struct RaycastHit2D {
    Collider2D* collider;
    GameObject* object;  // the collider's object
    Vec2 point;
    Vec2 normal;     // of the surface hit, unit length
    float distance;  // from the ray's origin
};

// What the last fixed step had to do besides Box2D's own work (for tests and profiling).
struct PhysicsStepStats {
    int pushedBodies = 0;          // bodies teleported because game code moved them
    int movedStaticColliders = 0;  // body-less colliders that followed their objects
    int rebuiltColliders = 0;      // shapes made again (scale, shape or parent changed)
    int pulledBodies = 0;          // bodies whose pose was written back to their objects
    int dispatchedContacts = 0;    // contact beginnings and endings told to components
};

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    // Contacts approaching slower than this (m/s) do not bounce, so resting bodies settle.
    // Box2D's own default of 1 m/s would swallow a slow ball's bounce off a bouncy wall.
    static constexpr float RESTITUTION_THRESHOLD = 0.05f;
    static constexpr float DEFAULT_RAY_DISTANCE = 1000.0f;

    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 Gravity() const { return m_Settings.gravity; }
    void SetGravity(Vec2 gravity);
    const PhysicsSettings& Settings() const { return m_Settings; }
    // Gravity, iterations and the layer matrix; every shape is filtered anew.
    Status ApplySettings(const PhysicsSettings& settings);
    bool LayersCollide(int a, int b) const { return m_Settings.LayersCollide(a, b); }

    void FixedStep() override;
    const PhysicsStepStats& LastStepStats() const { return m_Stats; }

    // Queries see every collider where its object is now (pending moves are pushed first).
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = ALL_LAYERS, bool includeTriggers = true);
    // The nearest collider along the ray; a ray starting inside a shape does not hit it.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float maxDistance = DEFAULT_RAY_DISTANCE,
                                        uint32_t layerMask = ALL_LAYERS, bool includeTriggers = false);
    // Whether the two colliders touched (or overlapped, for a trigger) after the last step.
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    // The nearest BoxCollider3D on a layer of the mask that the endless ray enters in
    // front of its origin; a ray starting inside a box does not hit that box.
    std::optional<RaycastHit3D> Raycast3D(Vec3 origin, Vec3 direction, uint32_t layerMask = ALL_LAYERS) const;

    // Joining and leaving, called by the physics components from their own callbacks.
    void AddBody(Rigidbody2D& body);
    void DisableBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void RebuildCollider(Collider2D& collider);
    void UpdateMaterial(Collider2D& collider);
    void AddBox(BoxCollider3D& box);
    void RemoveBox(BoxCollider3D& box);
    void AddBody(Rigidbody3D& body);
    void RemoveBody(Rigidbody3D& body);
    // Builds whatever joined since the last step, so a body can be read or pushed at once.
    void FlushPending();

private:
    class ContactRecorder;
    enum class ContactKind : uint8_t { COLLISION_ENTER, COLLISION_EXIT, TRIGGER_ENTER, TRIGGER_EXIT };
    struct ContactEvent {
        ContactKind kind;
        Ref<GameObject> objectA, bodyObjectA, objectB, bodyObjectB;
        Vec2 point;             // world
        Vec2 normal;            // from A towards B
        Vec2 relativeVelocity;  // B's velocity minus A's at the point
    };

    // Membership lists: each member keeps its index for removal in constant time.
    template <class T>
    static void AddToList(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveFromList(std::vector<T*>& list, T& item);
    template <class T>
    static void RemovePending(std::vector<T*>& pending, T& item);

    void BuildBody(Rigidbody2D& body);
    void AdoptColliders(Rigidbody2D& body);
    Rigidbody2D* FindBodyFor(const Collider2D& collider);
    void AttachCollider(Collider2D& collider);
    void DetachCollider(Collider2D& collider);
    void CreateFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    void Refilter(Collider2D& collider);
    void SyncCollider(Collider2D& collider);
    // Pending joins, then transforms moved by game code.
    void Synchronize();
    void PushMovedBodies();
    void PushMovedColliders();
    void PullBodies();
    void MoveBodies3D();
    void RecordContact(b2Contact& contact, bool begin);
    bool CountTouch(Collider2D& a, Collider2D& b, bool begin);
    void DispatchContacts();
    void Deliver(const ContactEvent& event, bool toA);
    void Notify(GameObject& target, const Ref<GameObject>& targetRef, const Ref<GameObject>& other,
                ContactKind kind, const Collision2D& collision);

    PhysicsSettings m_Settings;
    std::array<PhysicsSettings::Filter, PhysicsSettings::LAYER_COUNT> m_Filters{};
    std::unique_ptr<ContactRecorder> m_Recorder;
    std::unique_ptr<b2World> m_World;
    std::vector<Rigidbody2D*> m_Bodies;
    std::vector<Collider2D*> m_Colliders;
    std::vector<Rigidbody2D*> m_PendingBodies;
    std::vector<Collider2D*> m_PendingColliders;
    std::vector<BoxCollider3D*> m_Boxes;
    std::vector<Rigidbody3D*> m_Bodies3D;
    // Written during the step; swapped out and told after it. Both keep their capacity.
    std::vector<ContactEvent> m_Events;
    std::vector<ContactEvent> m_Dispatching;
    PhysicsStepStats m_Stats;
};

}  // namespace keldra::engine
