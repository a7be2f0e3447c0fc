/*
 * Checks the layer rules of the physics settings at three stages: the parsed collision matrix, the
 * category and mask bits derived from it for Box2D, and the contacts, raycasts and point queries
 * of a stepped world. The fixture names its layers before a test body runs, because parsing turns
 * layer names into indexes through the runtime's name table. Several tests share one matrix, so
 * changing it shifts their expected pairs together. Failures come back as results with a message,
 * and the tests pin that wording down to file, field and list index.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "support/TempFolder.h"

namespace keldra::engine::physics_testing {
namespace {

using ::testing::HasSubstr;

// The row for Ball lists its only partners, so Ball meets neither itself nor Ghost. Layers without
// a row still collide with everything except where Ball's row rules them out. Zero gravity keeps
// the moving bodies of the contact test on a straight horizontal path.
constexpr const char* MATRIX = R"({"gravity": [0, 0], "collisionMatrix": {"Ball": ["Default", "Wall"]}})";

class PhysicsLayerTest : public PhysicsFixture {
protected:
    // The names must exist before any matrix is parsed, since an unknown name is an error. Index 8
    // for Ball is also used as a plain number in the file loading test.
    PhysicsLayerTest() {
        m_Runtime.Names().SetLayerName(8, "Ball");
        m_Runtime.Names().SetLayerName(9, "Wall");
        m_Runtime.Names().SetLayerName(10, "Ghost");
    }
    int Layer(const char* name) { return m_Runtime.Names().LayerIndex(name); }
    // No file is read here: the path is only the label that starts each error message. A JSON
    // error is passed on as it is, so callers see syntax and settings errors through the same
    // result.
    Result<PhysicsSettings> Parse(const char* text) {
        auto document = ParseJson(text, "content/physics.json");
        if (!document) return document.GetError();
        return PhysicsSettings::Parse(document->Root(), m_Runtime.Names());
    }
};

TEST_F(PhysicsLayerTest, MatrixRowsRuleOutPairsFromEitherSide) {
    auto settings = Parse(MATRIX);
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    EXPECT_EQ(settings->gravity, (Vec2{0, 0}));
    struct Case {
        const char* a;
        const char* b;
        bool collide;
    };
    // Ghost against Ball is false although Ghost has no row, because Ball's row counts from both
    // sides. Ghost against itself and Default against UI stay true, as no row mentions either
    // pair.
    const Case cases[] = {
        {"Ball", "Wall", true},  {"Wall", "Ball", true},   {"Ball", "Default", true},
        {"Ball", "Ball", false}, {"Ball", "Ghost", false}, {"Ghost", "Ball", false},
        {"Ghost", "Wall", true}, {"Ghost", "Ghost", true}, {"Default", "UI", true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(settings->LayersCollide(Layer(test.a), Layer(test.b)), test.collide)
            << test.a << " / " << test.b;
    }
}

TEST_F(PhysicsLayerTest, FilterBitsCollideExactlyWhereTheMatrixSays) {
    // Fifteen layers that each meet only themselves, and the rest alike: sixteen groups.
    PhysicsSettings groups;
    // Skipping the layer's own index leaves that one pair colliding. Layers from 15 up lose their
    // pairs with 0 to 14 but keep those among themselves, so they can share a single group.
    for (int layer = 0; layer < 15; ++layer) {
        for (int other = 0; other < PhysicsSettings::LAYER_COUNT; ++other) {
            if (other != layer) groups.SetLayersCollide(layer, other, false);
        }
    }
    auto parsed = Parse(MATRIX);
    ASSERT_TRUE(parsed);
    // The three settings cover no restrictions at all, one restricted row, and the full sixteen
    // groups that still fit.
    for (const PhysicsSettings& settings : {PhysicsSettings{}, *parsed, groups}) {
        auto filters = settings.Filters();
        ASSERT_TRUE(filters) << filters.ErrorMessage();
        for (int a = 0; a < PhysicsSettings::LAYER_COUNT; ++a) {
            for (int b = 0; b < PhysicsSettings::LAYER_COUNT; ++b) {
                const auto& fa = (*filters)[static_cast<size_t>(a)];
                const auto& fb = (*filters)[static_cast<size_t>(b)];
                // Box2D lets two shapes touch only if each one's category is in the other's mask,
                // so both directions must hold. A bit missing on one side is enough to separate a
                // pair.
                bool box2dCollides =
                    (fa.categoryBits & fb.maskBits) != 0 && (fb.categoryBits & fa.maskBits) != 0;
                ASSERT_EQ(box2dCollides, settings.LayersCollide(a, b)) << a << " / " << b;
            }
        }
    }
    // A sixteenth lonely layer needs a seventeenth group, more than Box2D can filter.
    for (int other = 0; other < PhysicsSettings::LAYER_COUNT; ++other) {
        if (other != 15) groups.SetLayersCollide(15, other, false);
    }
    auto tooMany = groups.Filters();
    ASSERT_FALSE(tooMany);
    EXPECT_THAT(tooMany.ErrorMessage(), HasSubstr("more than 16"));
}

TEST_F(PhysicsLayerTest, BadSettingsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // List positions in messages count from zero, so 'Wal' as the second entry is Ball[1]. The
    // number 8 is refused even though it is Ball's index: a matrix names its layers. Messages are
    // matched as substrings, so text after the expected part is free to vary.
    const Case cases[] = {
        {R"({"collisionMatrix": {"Bal": []}})",
         "content/physics.json: collisionMatrix: unknown layer 'Bal' (did you mean 'Ball'?)"},
        {R"({"collisionMatrix": {"Ball": ["Default", "Wal"]}})",
         "content/physics.json: collisionMatrix/Ball[1]: unknown layer 'Wal' (did you mean 'Wall'?)"},
        {R"({"collisionMatrix": {"Ball": "Wall"}})",
         "content/physics.json: collisionMatrix/Ball: expected a list"},
        {R"({"collisionMatrix": {"Ball": [8]}})",
         "content/physics.json: collisionMatrix/Ball[0]: expected a layer name"},
        {R"({"collisionMatrix": ["Ball"]})", "content/physics.json: collisionMatrix: expected an object"},
        {R"({"gravity": [0]})", "content/physics.json: gravity: expected [x, y]"},
        {R"({"gravty": [0, -9.81]})",
         "content/physics.json: unknown setting 'gravty' (did you mean 'gravity'?)"},
        {R"({"velocityIterations": 0})",
         "content/physics.json: velocityIterations: expected a whole number from 1"},
        {R"({"positionIterations": 2.5})",
         "content/physics.json: positionIterations: expected a whole number"},
        {R"([])", "content/physics.json: expected an object"},
    };
    for (const Case& test : cases) {
        auto settings = Parse(test.json);
        ASSERT_FALSE(settings) << test.json;
        EXPECT_THAT(settings.ErrorMessage(), HasSubstr(test.message));
    }
}

TEST_F(PhysicsLayerTest, LoadsAFileAndRefusesBrokenOnes) {
    keldra::testing::TempFolder temporary;
    const std::filesystem::path& folder = temporary.Path();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded below.
    std::ofstream(folder / "good.json") << MATRIX;
    std::ofstream(folder / "broken.json") << R"({"gravity": [0, )";
    auto good = PhysicsSettings::Load(folder / "good.json", "content/good.json", m_Runtime.Names());
    ASSERT_TRUE(good) << good.ErrorMessage();
    // Layer 8 is Ball. Colliding with itself is the default, so false shows that the matrix was
    // really read from the file.
    EXPECT_FALSE(good->LayersCollide(8, 8));
    auto broken = PhysicsSettings::Load(folder / "broken.json", "content/broken.json", m_Runtime.Names());
    // The broken text is 16 characters long, so column 17 is the place just past its end, where a
    // value was still expected. Only the start of the message is compared, as the parser's own
    // wording follows.
    EXPECT_TRUE(broken.ErrorMessage().starts_with("content/broken.json: not valid JSON (line 1, column 17: "))
        << broken.ErrorMessage();
    auto missing = PhysicsSettings::Load(folder / "missing.json", "content/missing.json", m_Runtime.Names());
    EXPECT_EQ(missing.ErrorMessage(), "content/missing.json: cannot read the file");
}

TEST_F(PhysicsLayerTest, MatrixFiltersContactsByTheObjectsLayers) {
    auto settings = Parse(MATRIX);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(m_Physics.ApplySettings(*settings));
    struct Case {
        const char* ball;
        const char* wall;
        bool collide;
    };
    const Case cases[] = {
        {"Ball", "Wall", true},  {"Ball", "Ghost", false},  {"Ball", "Ball", false},
        {"Ghost", "Wall", true}, {"Default", "Ball", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.ball << " against " << test.wall);
        GameObject& ball = GetScene().CreateObject("Ball");
        ball.SetLayer(Layer(test.ball));
        // The ball gets its layer before its collider and the wall after, so both orders are
        // covered.
        ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>().m_Radius = 0.15f;
        BodyOf(ball).SetVelocity({5, 0});
        // The wall is 0.2 wide around x = 1.1, so its near face is at 1.0. A ball of radius 0.15
        // is stopped with its centre near 0.85, while one that is filtered out passes x = 1 within
        // the 30 steps.
        GameObject& wall = Wall("Wall", {1.1f, 0}, {0.2f, 2});
        wall.SetLayer(Layer(test.wall));
        Step(30);
        EXPECT_EQ(ball.GetTransform().Position().x < 1, test.collide);
        GetScene().Destroy(ball);
        GetScene().Destroy(wall);
        Step();
    }

    // A layer changed by game code counts from the next step.
    GameObject& ghost = Ball("Ghost", {0, 0}, {5, 0});
    ghost.SetLayer(Layer("Ball"));
    Wall("Wall", {1.1f, 0}, {0.2f, 2}).SetLayer(Layer("Ghost"));
    // These steps run while the pair is still filtered as Ball against Ghost. If that filter
    // stayed in force after the change to Default, the body would fly through the wall.
    Step(3);
    ghost.SetLayer(Layer("Default"));
    Step(30);
    EXPECT_LT(ghost.GetTransform().Position().x, 1);
}

TEST_F(PhysicsLayerTest, QueriesKeepToTheirLayerMask) {
    // Along the x axis the near faces lie at 0.4 for the trigger zone, 0.9 for Near and 2.9 for
    // Far. The distances and expected hits below follow from these.
    GameObject& near = Wall("Near", {1, 0}, {0.2f, 2});
    near.SetLayer(Layer("Ghost"));
    GameObject& far = Wall("Far", {3, 0}, {0.2f, 2});
    far.SetLayer(Layer("Wall"));
    GameObject& zone = Wall("Zone", {0.5f, 0}, {0.2f, 2});
    zone.GetComponent<BoxCollider2D>()->m_IsTrigger = true;

    auto hit = m_Physics.Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near) << "the nearest solid collider; triggers are looked through";
    EXPECT_NEAR(hit->point.x, 0.9f, 1e-4f);
    EXPECT_NEAR(hit->distance, 0.9f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-5f);

    const uint32_t wallsOnly = m_Runtime.Names().LayerMask({"Wall"});
    hit = m_Physics.Raycast({0, 0}, {1, 0}, 10, wallsOnly);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &far);
    // Far's face at 2.9 lies beyond the 2.5 limit, and the mask leaves out Near, which would have
    // been in reach.
    EXPECT_FALSE(m_Physics.Raycast({0, 0}, {1, 0}, 2.5f, wallsOnly)) << "too short";
    EXPECT_FALSE(m_Physics.Raycast({0, 0}, {-1, 0}));
    // With triggers included, the zone's face at 0.4 comes before Near's at 0.9.
    EXPECT_EQ(m_Physics.Raycast({0, 0}, {1, 0}, 10, PhysicsWorld::ALL_LAYERS, true)->object, &zone);

    EXPECT_EQ(m_Physics.OverlapPoint({1, 0.5f}), near.GetComponent<BoxCollider2D>());
    EXPECT_EQ(m_Physics.OverlapPoint({1, 0.5f}, wallsOnly), nullptr);
    // Point queries count triggers unless told otherwise, the opposite of the raycast default
    // above.
    EXPECT_EQ(m_Physics.OverlapPoint({0.5f, 0}), zone.GetComponent<BoxCollider2D>());
    EXPECT_EQ(m_Physics.OverlapPoint({0.5f, 0}, PhysicsWorld::ALL_LAYERS, false), nullptr);
    EXPECT_EQ(m_Physics.OverlapPoint({2, 0}), nullptr);
}

}  // namespace
}  // namespace keldra::engine::physics_testing
