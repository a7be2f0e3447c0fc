/*
 * Checks the camera's mappings between world points, screen pixels, viewport fractions and rays,
 * for both projections. MakeCamera puts a camera with fixed lens settings into the fixture's
 * scene, and the tests then map points out and back or compare frustum corners with sizes worked
 * out by hand. Round trips alone would accept two mappings that are wrong in matching ways, so the
 * corner checks pin the scale and the origin. The last test covers which camera counts as a
 * scene's main one.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace keldra::engine {
namespace {

constexpr float TOLERANCE = 1e-3f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = TOLERANCE) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraSetup {
    const char* label;
    bool orthographic;
    Vec3 position;
    Vec3 eulerDegrees;
};

// Straight on, off to one side, and turned (the turned ones catch a rotation applied the
// wrong way round in one direction of the mapping but not the other).
const CameraSetup SETUPS[] = {
    {"perspective straight", false, {0, 0, -10}, {0, 0, 0}},
    {"perspective shifted and turned", false, {3, -2, -14}, {10, -15, 5}},
    {"orthographic straight", true, {0, 0, -10}, {0, 0, 0}},
    {"orthographic shifted and turned", true, {-4, 6, -8}, {-12, 20, 30}},
};

class CameraTest : public ::testing::Test {
protected:
    // Sets the values of both projections, so m_Orthographic alone decides which of them counts.
    // Each call adds another object to the same scene, and the cameras of earlier loop turns stay
    // there.
    Camera& MakeCamera(const CameraSetup& setup) {
        GameObject& object = m_Runtime.GetScene().CreateObject(setup.label);
        object.GetTransform().SetPosition(setup.position);
        object.GetTransform().SetEulerAngles(setup.eulerDegrees);
        Camera& camera = object.AddComponent<Camera>();
        camera.m_Orthographic = setup.orthographic;
        camera.m_FieldOfView = 50;
        camera.m_OrthographicSize = 6;
        camera.SetTargetSize(540, 960);
        return camera;
    }
    Runtime m_Runtime;
};

TEST_F(CameraTest, ScreenToWorldAndBackReturnsTheSamePixelAndDistance) {
    // x and y are pixels of the 540 by 960 target; z is the distance in front of the camera.
    const Vec3 pixels[] = {{270, 480, 10}, {12, 940, 3.5f}, {530, 25, 25}, {100, 700, 0.5f}};
    for (const CameraSetup& setup : SETUPS) {
        Camera& camera = MakeCamera(setup);
        for (Vec3 pixel : pixels) {
            SCOPED_TRACE(std::string(setup.label) + " at pixel " + std::to_string(pixel.x) + ", " +
                         std::to_string(pixel.y));
            const Vec3 world = camera.ScreenToWorldPoint(pixel);
            ExpectNear(camera.WorldToScreenPoint(world), pixel, 2e-2f);
            // The distance is along the view axis, not along the ray.
            EXPECT_NEAR(Vec3::Dot(world - setup.position, camera.GetTransform().Forward()), pixel.z,
                        TOLERANCE);
            const Vec3 viewport = camera.WorldToViewportPoint(world);
            ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f);
        }
    }
}

TEST_F(CameraTest, RayThroughAPixelMeetsThePlayPlaneWhereThatPixelShows) {
    const Vec2 pixels[] = {{270, 480}, {0, 0}, {540, 960}, {75, 812}, {499, 133}};
    for (const CameraSetup& setup : SETUPS) {
        Camera& camera = MakeCamera(setup);
        for (Vec2 pixel : pixels) {
            SCOPED_TRACE(std::string(setup.label) + " at pixel " + std::to_string(pixel.x) + ", " +
                         std::to_string(pixel.y));
            const Ray ray = camera.ScreenPointToRay(pixel);
            EXPECT_NEAR(ray.direction.Length(), 1, TOLERANCE);
            ASSERT_GT(ray.direction.z, 0) << "the camera looks along +z towards the plane";
            // Solves origin.z + t * direction.z = 0 for the plane z = 0. A ray from z = -10 with
            // direction.z 0.8 gives t = 12.5. The assertion above has ruled out a zero divisor.
            const Vec3 hit = ray.GetPoint(-ray.origin.z / ray.direction.z);
            EXPECT_NEAR(hit.z, 0, TOLERANCE);
            const Vec3 back = camera.WorldToScreenPoint(hit);
            EXPECT_NEAR(back.x, pixel.x, 2e-2f);
            EXPECT_NEAR(back.y, pixel.y, 2e-2f);
        }
    }
}

TEST_F(CameraTest, ViewportCornersSpanTheFrustumWithTheOriginAtTheBottomLeft) {
    // The aspect is 0.5625, so at distance 10 the half height is about 4.663 and the half width
    // about 2.623. The camera stands at z = -10, which puts that distance on the plane z = 0.
    const float aspect = 540.0f / 960.0f;
    const float halfHeight = 10 * std::tan(25 * DEG_TO_RAD);  // field of view 50 at distance 10
    Camera& perspective = MakeCamera(SETUPS[0]);
    ExpectNear(perspective.ViewportToWorldPoint({0, 0, 10}), {-halfHeight * aspect, -halfHeight, 0});
    ExpectNear(perspective.ViewportToWorldPoint({1, 1, 10}), {halfHeight * aspect, halfHeight, 0});
    ExpectNear(perspective.ViewportToWorldPoint({0.5f, 0.5f, 10}), {0, 0, 0});
    ExpectNear(perspective.WorldToScreenPoint({halfHeight * aspect, -halfHeight, 0}), {540, 0, 10});

    Camera& orthographic = MakeCamera(SETUPS[2]);
    // Orthographic size is half the height, whatever the distance.
    ExpectNear(orthographic.ViewportToWorldPoint({1, 0, 4}), {6 * aspect, -6, -6});
    // The inverse, at the top-left corner: world z 30 seen from z = -10 is 40 away, and the half
    // width is still 6 * 0.5625 = 3.375.
    ExpectNear(orthographic.WorldToViewportPoint({-6 * aspect, 6, 30}), {0, 1, 40});
}

TEST_F(CameraTest, PerspectiveShrinksWithDistanceAndOrthographicDoesNot) {
    Camera& perspective = MakeCamera(SETUPS[0]);
    Camera& orthographic = MakeCamera(SETUPS[2]);
    // 270 is the middle column, so this leaves the offset from the view axis: about 102.9 pixels
    // at distance 10 and 51.5 at distance 20.
    const float nearX = perspective.WorldToScreenPoint({1, 0, 0}).x - 270;
    const float farX = perspective.WorldToScreenPoint({1, 0, 10}).x - 270;
    EXPECT_NEAR(farX, nearX / 2, 1e-2f) << "twice as far, half as large";
    EXPECT_NEAR(orthographic.WorldToScreenPoint({1, 0, 0}).x, orthographic.WorldToScreenPoint({1, 0, 10}).x,
                1e-3f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    Scene& scene = m_Runtime.GetScene();
    EXPECT_EQ(Camera::Main(scene), nullptr);
    Camera& first = scene.CreateObject("First").AddComponent<Camera>();
    Camera& second = scene.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &first);
    second.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(scene), &second);
    // The tag stays on the second camera, so the fallback to the first shows that being active is
    // required as well as the tag.
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), &first) << "an inactive camera is not the main one";
}

}  // namespace
}  // namespace keldra::engine
