/*
 * Checks that physics components can be described in JSON templates and that problems with them
 * are reported clearly. A template is parsed and instantiated into the fixture's scene, and the
 * fields are then judged partly by reading them and partly by their effect on overlap queries,
 * raycasts and motion. Bad fields must fail at parsing with the file and field named. The last
 * test uses a runtime of its own without physics, where the components must stay harmless.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsFixture.h"

namespace keldra::engine::physics_testing {
namespace {

using ::testing::HasSubstr;

using PhysicsContentTest = PhysicsFixture;

TEST_F(PhysicsContentTest, TemplatesSetEveryPhysicsFieldByName) {
    // Gives layer 8 the name that the Canvas object uses in the template and that builds the ray's
    // mask further down.
    m_Runtime.Names().SetLayerName(8, "Drawable");
    auto parsed = m_Runtime.Templates().ParseText(R"({
        "name": "Stage",
        "children": [
            {"name": "Paddle", "position": [0, 2], "scale": 2, "components": [
                {"type": "Rigidbody2D", "fields": {"m_BodyType": "KINEMATIC", "m_Mass": 3, "m_GravityScale": 0,
                    "m_LinearDamping": 0.5, "m_AngularDamping": 0.25, "m_FixedRotation": true,
                    "m_ContinuousCollision": true}},
                {"type": "CircleCollider2D", "fields": {"m_Radius": 0.25, "m_Offset": [1, 0], "m_IsTrigger": true,
                    "m_Friction": 0, "m_Bounciness": 1}}]},
            {"name": "Floor", "components": [
                {"type": "BoxCollider2D", "fields": {"m_Size": [4, 0.5], "m_Offset": [0, -1]}},
                {"type": "PolygonCollider2D", "fields": {"m_Points": [[5, 0], [6, 0], [5, 1]]}},
                {"type": "EdgeCollider2D", "fields": {"m_Points": [[-6, 0], [-5, 1]], "m_Friction": 0.1}}]},
            {"name": "Canvas", "layer": "Drawable", "position": [0, 0, 10], "components": [
                {"type": "BoxCollider3D", "fields": {"m_Center": [0, 0, 1], "m_Size": [9, 16, 0.5]}}]},
            {"name": "Debris", "components": [
                {"type": "Rigidbody3D", "fields": {"m_Mass": 2, "m_GravityScale": 0, "m_LinearDamping": 0,
                    "m_AngularDamping": 0, "m_IsKinematic": false, "m_Velocity": [1, 0, 0],
                    "m_AngularVelocity": [0, 0, 45]}}]}
        ]})",
                                                  "prefabs/Stage.json");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& stage = Instantiate(GetScene(), *parsed.Value());

    // Find and GetComponent return pointers that are used unchecked here, so renaming an object in
    // the template means renaming it here as well.
    auto& paddle = *stage.GetTransform().Find("Paddle")->GetGameObject().GetComponent<Rigidbody2D>();
    EXPECT_TRUE(paddle.IsKinematic());
    EXPECT_EQ(paddle.m_Mass, 3);
    EXPECT_TRUE(paddle.m_FixedRotation && paddle.m_ContinuousCollision);
    auto& circle = *paddle.GetGameObject().GetComponent<CircleCollider2D>();
    EXPECT_TRUE(circle.m_IsTrigger);
    EXPECT_EQ(circle.m_Bounciness, 1);
    // Radius and offset in the object's units, doubled by its scale.
    EXPECT_EQ(m_Physics.OverlapPoint({2.45f, 2}), &circle);
    // The centre lies at 1 × 2 = 2 and the radius is 0.25 × 2 = 0.5, so the right edge is at x =
    // 2.5, between the two points tried. The hit on the inner point also shows that overlap
    // queries find triggers.
    EXPECT_EQ(m_Physics.OverlapPoint({2.55f, 2}), nullptr);

    // The box spans x from -2 to 2 and y from -1.25 to -0.75, so this point is just inside a
    // corner. A lost size or offset would miss it.
    EXPECT_NE(m_Physics.OverlapPoint({1.9f, -1.2f}), nullptr);
    // Inside the triangle, whose slanted side runs from (6, 0) to (5, 1).
    EXPECT_NE(m_Physics.OverlapPoint({5.2f, 0.2f}), nullptr);
    // The edge climbs from (-6, 0) to (-5, 1), so at height 0.5 the ray meets it at x = -5.5.
    auto edge = m_Physics.Raycast({-6, 0.5f}, {1, 0});
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->point.x, -5.5f, 1e-4f);

    auto canvas = m_Physics.Raycast3D({0, 0, 0}, {0, 0, 1}, m_Runtime.Names().LayerMask({"Drawable"}));
    ASSERT_TRUE(canvas);
    // Object at z 10, plus centre 1, minus half the depth of 0.5, gives a front face at 10.75.
    EXPECT_NEAR(canvas->distance, 10.75f, 1e-4f);

    // Ten steps of 0.02 s make 0.2 s. With gravity and damping at 0 the motion stays even: 1 × 0.2
    // = 0.2 along x and 45 × 0.2 = 9 degrees about z.
    Step(10);
    Transform& debris = *stage.GetTransform().Find("Debris");
    EXPECT_NEAR(debris.Position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(debris.EulerAngles().z, 9, 1e-3f);
}

TEST_F(PhysicsContentTest, BadPhysicsFieldsFailWithTheFieldNamed) {
    // A component as JSON text and a part of the message it must cause. The polygon row shows that
    // list entries are named by index from 0: [1] is the second point, which has one number too
    // few.
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "Rigidbody2D", "fields": {"m_BodyType": "FLOATING"}})",
         "m_BodyType: unknown value 'FLOATING' (expected one of DYNAMIC, KINEMATIC, STATIC)"},
        {R"({"type": "CircleCollider2D", "fields": {"m_Radius": "big"}})", "m_Radius: expected a number"},
        {R"({"type": "PolygonCollider2D", "fields": {"m_Points": [[0, 0], [1]]}})", "m_Points[1]"},
    };
    for (const Case& test : cases) {
        std::string text = std::string(R"({"name": "Thing", "components": [)") + test.component + "]}";
        auto parsed = m_Runtime.Templates().ParseText(text, "prefabs/Thing.json");
        ASSERT_FALSE(parsed) << test.component;
        EXPECT_THAT(parsed.ErrorMessage(), HasSubstr("prefabs/Thing.json"));
        EXPECT_THAT(parsed.ErrorMessage(), HasSubstr(test.message));
    }
}

TEST_F(PhysicsContentTest, ComponentsWithoutAWorldDoNothingAndSaySoOnce) {
    ScopedLogCapture log;
    // A separate runtime, because the one in the fixture has a physics world.
    Runtime bare;
    GameObject& ball = bare.GetScene().CreateObject("Ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>();
    ball.AddComponent<Rigidbody3D>().m_Velocity = {1, 0, 0};
    body.SetVelocity({1, 0});
    body.AddImpulse({1, 0});
    for (int i = 0; i < 5; ++i) bare.Frame(FRAME);
    // The velocity and impulse set above are not remembered, so the 2D body reads zero. The
    // position check covers the 3D body too, whose start velocity would have carried the ball
    // along x.
    EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));
    EXPECT_EQ(ball.GetTransform().Position(), (Vec3{0, 0, 0}));
    // The warning is once per run, so it may have been given by an earlier test already.
    EXPECT_LE(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace keldra::engine::physics_testing
