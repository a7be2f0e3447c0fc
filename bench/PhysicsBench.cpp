// What our component layer costs on top of Box2D: the same stage (50 balls of radius 0.15
// flying about a 9 x 16 box with 30 static walls) stepped once by a bare Box2D world and once
// through PhysicsWorld with our components, transform sync and contact dispatch.
// The sync path must stay within 1.5 times the bare step (see the "ratio" counter).
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include "bench/support/BoxedStage.h"
#include "bench/support/SideBySide.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsComponents.h"

namespace keldra::engine {
namespace {

constexpr int BALL_COUNT = 50;
constexpr float BALL_RADIUS = 0.15f;
constexpr float FRAME = Time::FIXED_DELTA_TIME;

using bench::WallLayout;

struct BallLayout {
    Vec2 position;
    Vec2 velocity;
};

std::vector<WallLayout> StageWalls() {
    return bench::BoxedStageWalls();
}

// Spread over the free lanes, with speeds of 3 to 7 m/s in every direction.
std::vector<BallLayout> StageBalls() {
    std::vector<BallLayout> balls;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < BALL_COUNT; ++i) {
        float x = -3.9f + 7.8f * static_cast<float>(i % 10) / 9.0f;
        float y = -7.4f + 14.8f * static_cast<float>(i / 10) / 4.0f + 0.2f * next();
        float angle = 2 * PI * next();
        float speed = 3 + 4 * next();
        balls.push_back({{x, y}, {speed * std::cos(angle), speed * std::sin(angle)}});
    }
    return balls;
}

class BareStage {
public:
    BareStage() : m_World(b2Vec2(0, -9.81f)) {
        for (const WallLayout& layout : StageWalls()) {
            b2BodyDef definition;
            definition.position.Set(layout.centre.x, layout.centre.y);
            definition.angle = layout.degrees * DEG_TO_RAD;
            b2PolygonShape shape;
            shape.SetAsBox(layout.size.x / 2, layout.size.y / 2);
            m_World.CreateBody(&definition)->CreateFixture(Material(shape, 0));
        }
        for (const BallLayout& layout : StageBalls()) {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.position.Set(layout.position.x, layout.position.y);
            definition.linearVelocity.Set(layout.velocity.x, layout.velocity.y);
            b2CircleShape shape;
            shape.m_radius = BALL_RADIUS;
            // Density for a mass of 1, as our Rigidbody2D sets it.
            m_World.CreateBody(&definition)
                ->CreateFixture(Material(shape, 1 / (PI * BALL_RADIUS * BALL_RADIUS)));
        }
    }
    void Step() {
        const PhysicsSettings settings;
        m_World.Step(FRAME, settings.velocityIterations, settings.positionIterations);
    }

private:
    static const b2FixtureDef* Material(const b2Shape& shape, float density) {
        static b2FixtureDef definition;
        definition.shape = &shape;
        definition.density = density;
        definition.friction = 0;
        definition.restitution = 1;
        definition.restitutionThreshold = PhysicsWorld::RESTITUTION_THRESHOLD;
        return &definition;
    }
    b2World m_World;
};

// Counts what it is told, so dispatch reaches a real callback on every ball.
class HitCounter final : public Component {
public:
    int m_Hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++m_Hits; }
    void OnCollisionExit2D(const Collision2D&) override { ++m_Hits; }
};

class ComponentStage {
public:
    ComponentStage() {
        m_Physics = &m_Runtime.AddSystem(std::make_unique<PhysicsWorld>());
        Scene& scene = m_Runtime.GetScene();
        GameObject& stage = scene.CreateObject("Stage");
        for (const WallLayout& layout : StageWalls()) {
            GameObject& wall = scene.CreateObject("Wall", &stage.GetTransform());
            wall.GetTransform().SetPosition(layout.centre);
            wall.GetTransform().SetEulerAngles({0, 0, layout.degrees});
            auto& box = wall.AddComponent<BoxCollider2D>();
            box.m_Size = layout.size;
            box.m_Friction = 0;
            box.m_Bounciness = 1;
        }
        for (const BallLayout& layout : StageBalls()) {
            GameObject& ball = scene.CreateObject("Ball");
            ball.GetTransform().SetPosition(layout.position);
            auto& body = ball.AddComponent<Rigidbody2D>();
            auto& circle = ball.AddComponent<CircleCollider2D>();
            circle.m_Radius = BALL_RADIUS;
            circle.m_Friction = 0;
            circle.m_Bounciness = 1;
            ball.AddComponent<HitCounter>();
            body.SetVelocity(layout.velocity);
        }
        Step();  // everything joins the world here, not in the measured steps
    }
    void Step() {
        m_Runtime.Frame(FRAME);
        m_ContactEvents += m_Physics->LastStepStats().dispatchedContacts;
    }
    int64_t ContactEvents() const { return m_ContactEvents; }

private:
    Runtime m_Runtime;
    PhysicsWorld* m_Physics = nullptr;
    int64_t m_ContactEvents = 0;
};

void BM_PhysicsBareBox2DStep(benchmark::State& state) {
    BareStage stage;
    for (auto _ : state) stage.Step();
}
BENCHMARK(BM_PhysicsBareBox2DStep);

void BM_PhysicsWorldStep(benchmark::State& state) {
    ComponentStage stage;
    const int64_t before = stage.ContactEvents();
    for (auto _ : state) stage.Step();
    // Shows the dispatch has real work: contact beginnings and endings told per step.
    state.counters["contacts_per_step"] =
        static_cast<double>(stage.ContactEvents() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsWorldStep);

// Both stages stepped alternately in one loop, so the two figures share the machine's state.
void BM_PhysicsWorldOverBareBox2D(benchmark::State& state) {
    BareStage bare;
    ComponentStage ours;
    using Clock = std::chrono::steady_clock;
    Clock::duration bareTime{}, oursTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        bare.Step();
        auto middle = Clock::now();
        ours.Step();
        auto end = Clock::now();
        bareTime += middle - start;
        oursTime += end - middle;
    }
    bench::ReportSideBySide(state, bareTime, oursTime);
}
BENCHMARK(BM_PhysicsWorldOverBareBox2D)->MinTime(2.0);

}  // namespace
}  // namespace keldra::engine
