// One frame of a busy stage: 50 balls cruising about a 9 x 16 box with 30 static walls, two
// round thorns, a moving thorn, a rotating wall and a rolling spiked ball, run through our
// components (one fixed step with every Ball's cruise control, rolling and on-screen test, the
// hazards' updates, contact dispatch), against the same bodies and shapes in a bare Box2D world
// whose step does only the physics the game needs: the cruise impulse, the slow-down at each
// contact and the catch at a thorn. Both stages are built again every REBUILD_STEPS steps
// (outside the timing) so that most balls are always in flight.
#include <box2d/box2d.h>

#include <benchmark/benchmark.h>

#include "bench/support/BoxedStage.h"
#include "bench/support/SideBySide.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "game/stage/Ball.h"
#include "game/stage/RotateWall.h"
#include "game/stage/StageObjectLinks.h"
#include "game/stage/Thorn.h"
#include "game/stage/ThronBall.h"

namespace keldra {
namespace {

using engine::Vec2;

constexpr int BALL_COUNT = 50;
constexpr float BALL_RADIUS = 0.15f;
constexpr float CRUISE_SPEED = 4.8f;
constexpr float THORN_RADIUS = 0.25f;
constexpr float SPIKED_RADIUS = 0.4f;
constexpr float SPIKED_SPEED = 2.0f;
constexpr float STEP = engine::Time::FIXED_DELTA_TIME;
// Counted in iterations of the benchmark loop; see RunStage for how the first stage differs by one
// step.
constexpr int REBUILD_STEPS = 100;

using bench::WallLayout;

std::vector<WallLayout> StageWalls() {
    return bench::BoxedStageWalls();
}

// Between the rows the balls start in, so that none starts caught.
const Vec2 ROUND_THORNS[] = {{-3.6f, 1.85f}, {3.6f, -1.85f}};
// Halfway in height between the ball rows at y = 3.7 and 7.4, so the thorn can sweep the whole
// line without starting on a ball.
const Vec2 MOVING_THORN_ENDS[] = {{-3, 5.5f}, {3, 5.5f}};
const WallLayout ROTATING_WALL = {{0, 2.5f}, {1.4f, 0.1f}, 0};
// The catching circle around it has radius 0.45 and so reaches down to -6.95, while the lowest row
// of balls reaches up to at most -7.05. Moving the start down by more than 0.1 could catch balls
// at once.
const Vec2 SPIKED_START{0, -6.5f};

struct BallLayout {
    Vec2 position;
    float degrees;  // of the up direction it is shot along
};

// Five rows of ten. The seed is fixed, so both kinds of stage and every rebuild start from the
// same balls. The 32-bit product wraps by design, and its top 24 bits give a float from 0 up to
// but not including 1. Ball 23 is in column 3 of row 2: x = -3.9 + 2.6 = -1.3, and y = 0 plus a
// jitter below 0.2.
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
        balls.push_back({{x, y}, 360 * next()});
    }
    return balls;
}

// The direction (0, 1) turned counter-clockwise by the angle: 0 gives (0, 1) and 90 gives (-1, 0).
Vec2 UpOf(float degrees) {
    float radians = degrees * engine::DEG_TO_RAD;
    return {-std::sin(radians), std::cos(radians)};
}

// --- the bare world ---------------------------------------------------------------------------

class BareStage {
public:
    BareStage() : m_World(b2Vec2(0, -9.81f)) {
        m_World.SetContactListener(&m_Listener);
        // Bodies point at their entries, which must therefore never move.
        m_Movers.reserve(BALL_COUNT + 1);
        for (const WallLayout& layout : StageWalls()) AddStaticBox(layout);
        m_RotatingWall = AddStaticBox(ROTATING_WALL);
        for (Vec2 position : ROUND_THORNS) AddThorn(position);
        // The midpoint (0, 5.5) is also where Step's sine puts the thorn at time 0, so the first
        // step makes no jump.
        m_MovingThorn = AddThorn((MOVING_THORN_ENDS[0] + MOVING_THORN_ENDS[1]) * 0.5f);
        for (const BallLayout& layout : StageBalls()) AddBall(layout);
        // The last of the 51 reserved entries. It is not a ball, so contacts neither slow it nor
        // catch it.
        m_Spiked = AddMover(SPIKED_START, SPIKED_RADIUS, {SPIKED_SPEED, 0}, SPIKED_SPEED, false);
        // A second fixture, 0.05 wider than the solid one, tells balls that they touched the
        // spikes. Box2D clones a shape when the fixture is made, so m_Circle can be refilled here
        // without changing earlier bodies.
        m_Circle.m_radius = SPIKED_RADIUS + 0.05f;
        b2FixtureDef sensor = Material(m_Circle, 0);
        sensor.isSensor = true;
        sensor.userData.pointer = CATCHER;
        m_Spiked->body->CreateFixture(&sensor);
    }

    // Speeds are corrected first, then the hazards move, then the world steps, and the catches it
    // reported are carried out last. A slow-down noted by the listener during the step therefore
    // shows in the speed at the next one.
    void Step() {
        m_Time += STEP;
        for (Mover& mover : m_Movers) HoldSpeed(mover);
        // Runs between 0 and 1, one full swing taking 2 * pi seconds of stepped time. At time 0 it
        // is 0.5, the midpoint; at about 1.57 s it is 1, which puts the thorn on the first end.
        float along = 0.5f + 0.5f * std::sin(m_Time);
        Vec2 thorn = MOVING_THORN_ENDS[0] * along + MOVING_THORN_ENDS[1] * (1 - along);
        // The body is static and is placed directly, at 20 degrees per second, so it has no
        // velocity to pass on to what it touches. The rotating wall below is turned in the same
        // way about its own centre.
        m_MovingThorn->SetTransform({thorn.x, thorn.y},
                                    m_MovingThorn->GetAngle() + 20 * STEP * engine::DEG_TO_RAD);
        m_RotatingWall->SetTransform(m_RotatingWall->GetPosition(),
                                     m_RotatingWall->GetAngle() + 10 * STEP * engine::DEG_TO_RAD);
        m_World.Step(STEP, 8, 3);
        // Box2D locks the world while it steps and does not allow a body's type or fixtures to
        // change then, so the listener only collects. A ball that met two catchers in one step is
        // listed twice; Catch ignores the second entry.
        for (Mover* caught : m_Listener.caught) Catch(*caught);
        m_Listener.caught.clear();
    }

    // A caught ball has become kinematic, so the body type alone tells the two states apart. The
    // spiked ball is left out.
    int Flying() const {
        return static_cast<int>(std::count_if(m_Movers.begin(), m_Movers.end(), [](const Mover& mover) {
            return mover.isBall && mover.body->GetType() == b2_dynamicBody;
        }));
    }

private:
    // Marks the sensors that catch balls. It must not be 0, which is the user data of an unmarked
    // fixture.
    static constexpr uintptr_t CATCHER = 1;

    struct Mover {
        b2Body* body;
        // The speed HoldSpeed steers towards. For a ball it falls with each solid contact; for the
        // spiked ball it stays as set.
        float cruise;
        bool isBall;
    };

    // Slows a ball at each solid contact and catches it at a thorn, like the game's callbacks
    // (which run after the step).
    class Listener : public b2ContactListener {
    public:
        std::vector<Mover*> caught;
        // Called from inside the world step. Box2D may report the pair in either order, so both
        // sides are tried; when two balls meet, both are slowed.
        void BeginContact(b2Contact* contact) override {
            b2Fixture* a = contact->GetFixtureA();
            b2Fixture* b = contact->GetFixtureB();
            Touch(a, b);
            Touch(b, a);
        }

    private:
        void Touch(b2Fixture* self, b2Fixture* other) {
            // Walls and thorns carry no entry, so the pointer is null for them.
            auto* mover = reinterpret_cast<Mover*>(self->GetBody()->GetUserData().pointer);
            if (mover == nullptr || !mover->isBall || self->IsSensor()) return;
            // Touching a sensor never slows a ball, whether or not it catches it.
            if (other->IsSensor()) {
                if (other->GetUserData().pointer == CATCHER) caught.push_back(mover);
                return;
            }
            // Each solid contact takes 3 percent off, down to a floor of 2: 4.8 becomes 4.656
            // after the first, and the floor is reached at the 29th.
            mover->cruise = std::max(0.97f * mover->cruise, 2.0f);
        }
    };

    // The definition holds the address of the shape, so the shape must live until CreateFixture
    // has been called.
    static b2FixtureDef Material(const b2Shape& shape, float density) {
        b2FixtureDef definition;
        definition.shape = &shape;
        definition.density = density;
        definition.friction = 0;
        definition.restitution = 1;
        definition.restitutionThreshold = engine::PhysicsWorld::RESTITUTION_THRESHOLD;
        return definition;
    }

    // A body definition is static unless told otherwise. SetAsBox wants half sizes: the 1.4 x 0.1
    // rotating wall passes 0.7 and 0.05.
    b2Body* AddStaticBox(const WallLayout& layout) {
        b2BodyDef definition;
        definition.position.Set(layout.centre.x, layout.centre.y);
        definition.angle = layout.degrees * engine::DEG_TO_RAD;
        b2PolygonShape shape;
        shape.SetAsBox(layout.size.x / 2, layout.size.y / 2);
        b2Body* body = m_World.CreateBody(&definition);
        b2FixtureDef fixture = Material(shape, 0);
        body->CreateFixture(&fixture);
        return body;
    }

    b2Body* AddThorn(Vec2 position) {
        b2BodyDef definition;
        definition.position.Set(position.x, position.y);
        b2Body* body = m_World.CreateBody(&definition);
        m_Circle.m_radius = THORN_RADIUS;
        b2FixtureDef fixture = Material(m_Circle, 0);
        fixture.isSensor = true;
        fixture.userData.pointer = CATCHER;
        body->CreateFixture(&fixture);
        return body;
    }

    // Gravity is switched off per body, so the world's own gravity has no effect on the movers.
    // The caller must stay within the reserved entries, because a reallocation would break the
    // pointers held by the bodies and returned from here.
    Mover* AddMover(Vec2 position, float radius, Vec2 velocity, float cruise, bool isBall) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.gravityScale = 0;
        definition.position.Set(position.x, position.y);
        definition.linearVelocity.Set(velocity.x, velocity.y);
        b2Body* body = m_World.CreateBody(&definition);
        m_Circle.m_radius = radius;
        // Density for a mass of 1, as our Rigidbody2D sets it.
        b2FixtureDef fixture = Material(m_Circle, 1 / (engine::PI * radius * radius));
        body->CreateFixture(&fixture);
        m_Movers.push_back({body, cruise, isBall});
        // The listener reads this back to get from a fixture to its entry.
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(&m_Movers.back());
        return &m_Movers.back();
    }

    void AddBall(const BallLayout& layout) {
        AddMover(layout.position, BALL_RADIUS, UpOf(layout.degrees) * CRUISE_SPEED, CRUISE_SPEED, true);
    }

    // Restores the cruise speed with one impulse along the present direction. An impulse equals
    // the change of velocity here because the mass is 1: at velocity (3, 0) and cruise 4.8 the
    // factor is 0.6, the impulse (1.8, 0) and the new speed 4.8.
    static void HoldSpeed(Mover& mover) {
        if (mover.body->GetType() != b2_dynamicBody) return;
        b2Vec2 velocity = mover.body->GetLinearVelocity();
        float speed = velocity.Length();
        // A body at rest has no direction to speed up in, and dividing by its speed would blow up.
        if (speed == mover.cruise || speed < 1e-5f) return;
        velocity *= (mover.cruise - speed) / speed;
        mover.body->ApplyLinearImpulseToCenter(velocity, true);
    }

    static void Catch(Mover& mover) {
        // Also keeps a repeated catch from reaching GetFixtureList, which is null once the fixture
        // is gone.
        if (mover.body->GetType() != b2_dynamicBody) return;
        mover.body->SetType(b2_kinematicBody);
        // A kinematic body keeps moving at whatever velocity it has, so the ball must be stopped
        // explicitly.
        mover.body->SetLinearVelocity({0, 0});
        // A ball has a single fixture, so the head of the list is its circle. Without it the other
        // balls pass through the caught one.
        mover.body->DestroyFixture(mover.body->GetFixtureList());
    }

    b2World m_World;
    Listener m_Listener;
    b2CircleShape m_Circle;
    std::vector<Mover> m_Movers;
    Mover* m_Spiked = nullptr;
    b2Body* m_RotatingWall = nullptr;
    b2Body* m_MovingThorn = nullptr;
    float m_Time = 0;
};

// --- the same stage through our components ---------------------------------------------------

class ComponentStage {
public:
    ComponentStage() {
        m_Runtime.AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine::GameObject& cameraObject = Scene().CreateObject("StageCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.m_Orthographic = true;
        camera.m_OrthographicSize = 8.2f;
        // This hook is shared by the whole program and the destructor clears it. Two stages must
        // not overlap: destroying the old one after building the new one would leave the hook
        // empty for the new stage.
        StageCamera::find = [reference = engine::Ref<engine::Camera>(camera)] { return reference.Get(); };

        engine::GameObject& stage = Scene().CreateObject("Stage");
        for (const WallLayout& layout : StageWalls()) AddWall(layout, stage);
        AddWall(ROTATING_WALL, stage).AddComponent<RotateWall>();
        for (Vec2 position : ROUND_THORNS) AddThorn(position, stage, true);
        AddMovingThorn(stage);
        AddSpikedBall(stage);
        for (const BallLayout& layout : StageBalls()) AddBall(layout);
        m_Runtime.Frame(STEP);  // everything joins the world here, not in the measured steps
    }
    ~ComponentStage() { StageCamera::find = nullptr; }

    void Step() { m_Runtime.Frame(STEP); }

    // A reference that no longer leads to a ball counts as not flying, as does a ball that is
    // disabled or whose object is inactive.
    int Flying() const {
        return static_cast<int>(
            std::count_if(m_Balls.begin(), m_Balls.end(), [](const engine::Ref<Ball>& ball) {
                return ball && ball->IsEnabled() && ball->GetGameObject().ActiveInHierarchy();
            }));
    }

private:
    engine::Scene& Scene() { return m_Runtime.GetScene(); }

    static void Bouncy(engine::Collider2D& collider) {
        collider.m_Friction = 0;
        collider.m_Bounciness = 1;
    }

    engine::GameObject& AddWall(const WallLayout& layout, engine::GameObject& stage) {
        engine::GameObject& wall = Scene().CreateObject("Wall", &stage.GetTransform());
        wall.GetTransform().SetPosition(layout.centre);
        wall.GetTransform().SetEulerAngles({0, 0, layout.degrees});
        auto& box = wall.AddComponent<engine::BoxCollider2D>();
        // The full size, where the bare stage passes halves to SetAsBox.
        box.m_Size = layout.size;
        Bouncy(box);
        return wall;
    }

    engine::GameObject& AddThorn(Vec2 position, engine::GameObject& stage, bool round) {
        engine::GameObject& thorn = Scene().CreateObject("Thorn", &stage.GetTransform());
        thorn.GetTransform().SetPosition(position);
        auto& trigger = thorn.AddComponent<engine::CircleCollider2D>();
        trigger.m_Radius = THORN_RADIUS;
        trigger.m_IsTrigger = true;
        thorn.AddComponent<Thorn>().m_IsRound = round;
        return thorn;
    }

    // The ends are objects of their own, placed under the stage rather than under the mover, and
    // the thorn starts midway as in the bare stage.
    void AddMovingThorn(engine::GameObject& stage) {
        auto& mover = Scene().CreateObject("ThornMove", &stage.GetTransform()).AddComponent<ThornMove>();
        for (Vec2 end : MOVING_THORN_ENDS) {
            engine::GameObject& point = Scene().CreateObject("End", &stage.GetTransform());
            point.GetTransform().SetPosition(end);
            mover.posi.emplace_back(point);
        }
        mover.thorn = AddThorn((MOVING_THORN_ENDS[0] + MOVING_THORN_ENDS[1]) * 0.5f, stage, false);
    }

    void AddSpikedBall(engine::GameObject& stage) {
        engine::GameObject& spiked = Scene().CreateObject("SpikedBall", &stage.GetTransform());
        spiked.GetTransform().SetPosition(SPIKED_START);
        auto& body = spiked.AddComponent<engine::Rigidbody2D>();
        body.m_GravityScale = 0;
        auto& solid = spiked.AddComponent<engine::CircleCollider2D>();
        solid.m_Radius = SPIKED_RADIUS;
        Bouncy(solid);
        // The trigger matches the wider sensor of the bare stage; the solid circle above does the
        // bouncing.
        auto& catcher = spiked.AddComponent<engine::CircleCollider2D>();
        catcher.m_Radius = SPIKED_RADIUS + 0.05f;
        catcher.m_IsTrigger = true;
        auto& rolling = spiked.AddComponent<ThronBall>();
        rolling.m_RigidBody = body;
        rolling.m_SkinRoot = Scene().CreateObject("Skin", &spiked.GetTransform());
        rolling.m_MoveSpeed = SPIKED_SPEED;
    }

    void AddBall(const BallLayout& layout) {
        engine::GameObject& object = Scene().CreateObject("Ball");
        object.SetTag("Player");
        object.GetTransform().SetPosition(layout.position);
        // The same angle that UpOf turns into a velocity for the bare stage.
        object.GetTransform().SetEulerAngles({0, 0, layout.degrees});
        object.GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.m_GravityScale = 0;
        auto& circle = object.AddComponent<engine::CircleCollider2D>();
        // The radius is given before the object's scale of 0.3 applies: 0.15 / 0.3 = 0.5, which
        // scales back to 0.15 in the world.
        circle.m_Radius = BALL_RADIUS / 0.3f;
        Bouncy(circle);
        engine::GameObject& skin = Scene().CreateObject("SkinRoot", &object.GetTransform());
        auto& ball = object.AddComponent<Ball>();
        ball.m_SkinRoot = skin;
        ball.collider = circle;
        // Comes after the skin root and the collider have been assigned, so the shot finds the
        // ball fully wired.
        ball.Shot();
        m_Balls.emplace_back(ball);
    }

    engine::Runtime m_Runtime;
    std::vector<engine::Ref<Ball>> m_Balls;
};

// Runs `step` once per iteration, building the stage again (untimed) every REBUILD_STEPS steps.
template <class Stage>
void RunStage(benchmark::State& state) {
    auto stage = std::make_unique<Stage>();
    int steps = 0;
    int64_t flying = 0;
    for (auto _ : state) {
        // The count is raised before the test, so the first stage makes 99 steps: the 100th
        // iteration swaps it before stepping. Later stages make 100, since the swap sets the count
        // to 0 and the same iteration still steps.
        if (++steps == REBUILD_STEPS) {
            state.PauseTiming();
            // The old stage must be gone before the new one is built, because a ComponentStage
            // clears the shared camera hook when it is destroyed.
            stage.reset();
            stage = std::make_unique<Stage>();
            steps = 0;
            state.ResumeTiming();
        }
        stage->Step();
        // Counted inside the timed part for both kinds of stage.
        flying += stage->Flying();
    }
    // The average number of balls in flight after a step; 50 would mean that none was caught.
    state.counters["balls_flying"] = static_cast<double>(flying) / static_cast<double>(state.iterations());
}

void BM_StageObjectsBareBox2DStep(benchmark::State& state) {
    RunStage<BareStage>(state);
}
BENCHMARK(BM_StageObjectsBareBox2DStep);

void BM_StageObjectsFrame(benchmark::State& state) {
    RunStage<ComponentStage>(state);
}
BENCHMARK(BM_StageObjectsFrame);

// Both stages stepped alternately in one loop, so the two figures share the machine's state.
void BM_StageObjectsOverBareBox2D(benchmark::State& state) {
    // Both stages are rebuilt in the same iteration, so they are always equally old when their
    // times are compared.
    auto bare = std::make_unique<BareStage>();
    auto ours = std::make_unique<ComponentStage>();
    using Clock = std::chrono::steady_clock;
    Clock::duration bareTime{}, oursTime{};
    int steps = 0;
    for (auto _ : state) {
        if (++steps == REBUILD_STEPS) {
            state.PauseTiming();
            // Building the new world before the old one goes is fine here, since a BareStage
            // shares nothing outside itself. The component stage needs the reset first.
            bare = std::make_unique<BareStage>();
            ours.reset();
            ours = std::make_unique<ComponentStage>();
            steps = 0;
            state.ResumeTiming();
        }
        // The sums come from these clock readings and not from the benchmark's timer, so the
        // rebuild above stays out of them by its position. The middle reading ends one span and
        // starts the other.
        auto start = Clock::now();
        bare->Step();
        auto middle = Clock::now();
        ours->Step();
        auto end = Clock::now();
        bareTime += middle - start;
        oursTime += end - middle;
    }
    bench::ReportSideBySide(state, bareTime, oursTime);
}
BENCHMARK(BM_StageObjectsOverBareBox2D)->MinTime(2.0);

}  // namespace
}  // namespace keldra
