/*
 * Shared ground for the physics tests: each test gets its own runtime, world and call log. Ball
 * and Wall attach a ContactRecorder, which writes to the log through a static pointer that the
 * fixture sets on construction and clears on destruction. A test typically builds objects, steps,
 * and takes the log before it waits for the next event.
 */
#pragma once
// A runtime with a PhysicsWorld, stepped one fixed step per frame, and helpers that build
// balls and walls the way game code does.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsComponents.h"
#include "support/Recorder.h"

namespace keldra::engine::physics_testing {

using keldra::testing::CallLog;

// Writes "Self.CollisionEnter(Other)" and keeps what it was told.
class ContactRecorder : public Component {
public:
    // Shared by all recorders; while it is null they still keep collisions but write nothing.
    static inline CallLog* s_Log = nullptr;
    std::vector<Collision2D> m_Enters;
    std::vector<Collision2D> m_Exits;

    void OnCollisionEnter2D(const Collision2D& collision) override {
        Write("CollisionEnter", *collision.other);
        m_Enters.push_back(collision);
    }
    void OnCollisionExit2D(const Collision2D& collision) override {
        Write("CollisionExit", *collision.other);
        m_Exits.push_back(collision);
    }
    void OnTriggerEnter2D(GameObject& other) override { Write("TriggerEnter", other); }
    void OnTriggerExit2D(GameObject& other) override { Write("TriggerExit", other); }

private:
    void Write(const char* what, const GameObject& other) {
        if (s_Log != nullptr) s_Log->Add(GetGameObject().Name() + "." + what + "(" + other.Name() + ")");
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // 0.02 s of real time is exactly one fixed step.
    static constexpr double FRAME = 0.02;

    PhysicsFixture() : m_Physics(m_Runtime.AddSystem(std::make_unique<PhysicsWorld>())) {
        RegisterPhysicsComponents();
        ContactRecorder::s_Log = &m_Log;
    }
    // Runs before the members are destroyed, so a recorder called while the runtime is torn down
    // writes to no log.
    ~PhysicsFixture() override { ContactRecorder::s_Log = nullptr; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_Runtime.Frame(FRAME);
    }
    // Steps until something is written to the log (or the limit); returns the steps taken.
    int StepUntilLogged(int limit = 100) {
        // Steps before looking, so at least one step is taken. Calls left from earlier end the
        // wait after that step, so take the log first. A result equal to the limit does not tell
        // whether anything was logged.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (!m_Log.calls.empty()) return i;
        }
        return limit;
    }

    Scene& GetScene() { return m_Runtime.GetScene(); }

    GameObject& Ball(const std::string& name, Vec2 position, Vec2 velocity = {}, float radius = 0.15f) {
        GameObject& ball = GetScene().CreateObject(name);
        // Placed before the body is added, so the body has its starting position from the outset.
        ball.GetTransform().SetPosition(position);
        auto& body = ball.AddComponent<Rigidbody2D>();
        auto& circle = ball.AddComponent<CircleCollider2D>();
        circle.m_Radius = radius;
        ball.AddComponent<ContactRecorder>();
        if (velocity != Vec2{}) body.SetVelocity(velocity);
        return ball;
    }

    GameObject& Wall(const std::string& name, Vec2 position, Vec2 size, Transform* parent = nullptr) {
        GameObject& wall = GetScene().CreateObject(name, parent);
        wall.GetTransform().SetPosition(position);
        // No Rigidbody2D is added, which makes the wall static; BodyOf must not be used on it.
        wall.AddComponent<BoxCollider2D>().m_Size = size;
        wall.AddComponent<ContactRecorder>();
        return wall;
    }

    static Rigidbody2D& BodyOf(GameObject& object) { return *object.GetComponent<Rigidbody2D>(); }
    static ContactRecorder& RecorderOf(GameObject& object) { return *object.GetComponent<ContactRecorder>(); }

    // Declared before m_Runtime and therefore destroyed after it. m_Runtime in turn must precede
    // m_Physics, which is bound to the world added to it.
    CallLog m_Log;
    Runtime m_Runtime;
    PhysicsWorld& m_Physics;
};

}  // namespace keldra::engine::physics_testing
