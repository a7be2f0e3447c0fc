/*
 * Drives wall drawing from touch input to the finished wall. Touches are projected from the screen
 * onto a drawable surface; a press there starts a wall and slows the game, moves reshape the wall,
 * and a release either adds it to the wall list or drops it. The tests follow that path through
 * the draw manager, the wall list, the slow-motion channels and the physics world, and then cover
 * how walls and the pen look. Drawing works only between the start and the finish of a stage, so
 * the set-up builds the stage first and then starts it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "game/player/PlayerHooks.h"
#include "game/services/AnalyticsManager.h"
#include "tests/game/stage/DrawingFixture.h"

namespace keldra {
namespace {

using engine::Material;
using engine::Vec2;
using engine::Vec3;
using Channel = SlowManager::E_SLOW_CHANNEL;

class WallDrawingTest : public testing::DrawingFixture {
protected:
    void SetUp() override {
        BuildStage();
        m_Draw->StartStage();
    }

    Wall* Drawing() const { return m_Walls->GetDrawingWall(); }
    Wall* LastWall() const {
        // Calling back() on an empty list is undefined, so no wall is reported as null.
        return m_Walls->GetWallList().empty() ? nullptr : m_Walls->GetWallList().back().Get();
    }
    bool IsSolidAt(Vec2 point) { return m_Physics->OverlapPoint(point) != nullptr; }
    bool PenShown() const { return m_Draw->GetPen()->GetGameObject().ActiveSelf(); }

    // The wall lies from `start` to `end`: midpoint, direction and length.
    static void ExpectSpans(const Wall& wall, Vec3 start, Vec3 end) {
        const engine::Transform& transform = wall.GetTransform();
        // A wall stores no end points. They are checked through its centre, its x scale as the
        // length and its right axis as the direction, so swapping start and end fails although the
        // wall would cover the same ground.
        const Vec3 middle = (start + end) * 0.5f;
        const Vec3 position = transform.Position();
        EXPECT_NEAR(position.x, middle.x, 1e-4f);
        EXPECT_NEAR(position.y, middle.y, 1e-4f);
        EXPECT_NEAR(transform.LocalScale().x, (end - start).Length(), 1e-4f);
        const Vec3 direction = transform.Right();
        const Vec3 expected = (end - start).Normalized();
        EXPECT_NEAR(direction.x, expected.x, 1e-4f);
        EXPECT_NEAR(direction.y, expected.y, 1e-4f);
    }
};

TEST_F(WallDrawingTest, TheDrawableRayCastMapsScreenPointsOntoTheSurface) {
    // The camera sees 10 tan 30 = 5.77 units above the centre at the surface's distance, and
    // 9/16 of that to the side.
    const float up = 10 * std::tan(30 * engine::DEG_TO_RAD);
    struct Row {
        Vec2 screen;
        bool onSurface;
        Vec3 expected;
    };
    // The screen is 540 by 960 with its centre at (270, 480) and y pointing up. The third point is
    // halfway to the right and bottom edges, so it lands at about (1.62, -2.89). The last one
    // would land at x = 265 / 270 * 3.25 = 3.19, well past the edge at 2.
    const Row rows[] = {
        {{270, 480}, true, {0, 0, 0}},
        {{270, 960}, true, {0, up, 0}},
        {{270 + 270 * 0.5f, 480 - 480 * 0.5f}, true, {up * 9 / 16 * 0.5f, -up * 0.5f, 0}},
        {{535, 480}, false, {}},  // beyond the surface's right edge (x = 2)
    };
    for (const Row& row : rows) {
        std::optional<Vec3> hit = m_Draw->ProjectToDrawable(row.screen);
        ASSERT_EQ(hit.has_value(), row.onSurface) << row.screen.x << ", " << row.screen.y;
        // A miss carries no point to compare.
        if (!hit) continue;
        EXPECT_NEAR(hit->x, row.expected.x, 1e-3f);
        EXPECT_NEAR(hit->y, row.expected.y, 1e-3f);
        EXPECT_NEAR(hit->z, row.expected.z, 1e-3f);
    }
}

TEST_F(WallDrawingTest, OnlyTheDrawableLayerIsHit) {
    // A box nearer the camera on another layer is looked through.
    engine::GameObject& blocker = GetScene().CreateObject("Blocker");
    blocker.GetTransform().SetPosition({0, 0, -2});
    // The box fills z from -2.5 to -1.5, so a ray that did not filter by layer would report a hit
    // at -2.5 instead of the surface's 0.
    blocker.AddComponent<engine::BoxCollider3D>().m_Size = {10, 10, 1};
    std::optional<Vec3> hit = m_Draw->ProjectToDrawable({270, 480});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->z, 0, 1e-4f);
    EXPECT_EQ(m_Draw->GetDrawableLayerMask(), 1u << DRAWABLE_LAYER);
}

TEST_F(WallDrawingTest, TheWallFollowsTheFingerWithoutCollisionAndIsSolidAfter) {
    const Vec3 start{-1, -1, 0}, middle{1, 2, 0}, end{1.5f, -2, 0};
    Down(start);
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_TRUE(PenShown());
    Move(middle);
    ExpectSpans(*Drawing(), start, middle);
    const Vec3 pen = m_Draw->GetPen()->GetTransform().Position();
    EXPECT_NEAR(pen.x, middle.x, 1e-3f);
    EXPECT_NEAR(pen.y, middle.y, 1e-3f);
    EXPECT_FLOAT_EQ(pen.z, -1) << "the pen keeps its own depth";
    // Without these steps the check below could pass merely because physics had not yet seen the
    // wall.
    Steps(3);  // a few fixed steps while the finger rests
    EXPECT_FALSE(IsSolidAt(((start + middle) * 0.5f).XY())) << "no collision while drawing";
    EXPECT_TRUE(m_Walls->GetWallList().empty());

    // Only the first and the last point count: the finished wall runs straight from start to end,
    // and the stop at the middle leaves no trace.
    Move(end);
    Up();
    EXPECT_EQ(Drawing(), nullptr);
    ASSERT_EQ(m_Walls->GetWallList().size(), 1u);
    ExpectSpans(*LastWall(), start, end);
    EXPECT_TRUE(IsSolidAt(((start + end) * 0.5f).XY()));
    EXPECT_FALSE(PenShown());
}

TEST_F(WallDrawingTest, DrawingSlowsTheGameUntilTheFingerLifts) {
    struct Row {
        const char* what;
        Vec3 from, to;
        float whileDrawing;
        size_t walls;
    };
    // The start decides whether there is a stroke at all, the end whether it becomes a wall. In
    // the last row the finger moves onto the surface, but a stroke does not begin halfway, so time
    // never slows.
    const Row rows[] = {
        {"on the surface", {-1, 0, 0}, {1, 1, 0}, DrawManager::SLOW_RATE, 1},
        {"ending off the surface", {-1, 0, 0}, {3, 0, 0}, DrawManager::SLOW_RATE, 0},
        {"starting off the surface", {3, 0, 0}, {1, 1, 0}, 1, 0},
    };
    for (const Row& row : rows) {
        // Empties the list so that each row counts only its own wall.
        m_Walls->ClearWall();
        Down(row.from);
        EXPECT_FLOAT_EQ(Channel(Channel::INPUT), row.whileDrawing) << row.what;
        EXPECT_FLOAT_EQ(TimeScale(), row.whileDrawing) << row.what;
        Move(row.to);
        Up();
        EXPECT_FLOAT_EQ(Channel(Channel::INPUT), 1) << row.what;
        EXPECT_FLOAT_EQ(TimeScale(), 1) << row.what;
        EXPECT_EQ(m_Walls->GetWallList().size(), row.walls) << row.what;
        EXPECT_EQ(Drawing(), nullptr) << row.what;
        Steps(2);
    }
    // The last row clears the list and draws nothing, so even one remaining wall object would be a
    // leftover from a cancelled stroke or from clearing.
    EXPECT_EQ(GetScene().FindObjectsOfType<Wall>().size(), 0u) << "cancelled walls are gone";
}

TEST_F(WallDrawingTest, ATapMakesASolidWallOfLengthZero) {
    // There is no shortest stroke: a tap is a wall too (too small to collide with anything).
    Step([&](engine::Input& input) {
        // Press and release arrive in the same frame, so the wall has to be started and finished
        // without a move in between.
        input.TouchDown(0, ScreenOf({0.5f, 0.5f, 0}));
        input.TouchUp(0, ScreenOf({0.5f, 0.5f, 0}));
    });
    Step();
    ASSERT_EQ(m_Walls->GetWallList().size(), 1u);
    EXPECT_FLOAT_EQ(LastWall()->GetTransform().LocalScale().x, 0);
    // The collider's switch is read directly, because a wall of length zero covers no point that
    // an overlap test could find.
    EXPECT_TRUE(LastWall()->m_Collider->IsEnabled());
}

TEST_F(WallDrawingTest, AStrokeLeavingTheSurfaceKeepsItsLastShapeUntilItEnds) {
    Down({-1, 0, 0});
    Move({1, 0, 0});
    // Points off the surface are skipped, not clamped to its edge: the wall still ends at x = 1
    // and does not stretch to x = 2. Coming back resumes the same stroke, whereas lifting the
    // finger out there would cancel it.
    Move({3, 2, 0});  // off the surface
    ExpectSpans(*Drawing(), {-1, 0, 0}, {1, 0, 0});
    Move({0, 1, 0});  // back on it
    Up();
    ASSERT_EQ(m_Walls->GetWallList().size(), 1u);
    ExpectSpans(*LastWall(), {-1, 0, 0}, {0, 1, 0});
}

TEST_F(WallDrawingTest, AnalyticsCountsEveryFinishedStrokeButNotOnesEndedWhilePaused) {
    AnalyticsManager& analytics = GetScene().CreateObject("Analytics").AddComponent<AnalyticsManager>();
    Stroke({-1, 0, 0}, {1, 0, 0});
    Stroke({-1, 0, 0}, {3, 2, 0});  // ends off the surface: no wall, still a stroke
    EXPECT_EQ(m_Walls->GetWallList().size(), 1u);
    EXPECT_EQ(analytics.GetNumDrawWall(), 2);
    m_Draw->SetActive(false);
    Stroke({-1, 0, 0}, {1, 0, 0});
    // Still the two strokes from before the pause, one of which left a wall.
    EXPECT_EQ(analytics.GetNumDrawWall(), 2);
    AnalyticsManager::DestroyInstance();
}

TEST_F(WallDrawingTest, WhileDrawingIsPausedStrokesNeitherStartNorEnd) {
    Stroke({-1, 0, 0}, {1, 0, 0});
    m_Draw->SetActive(false);
    Stroke({-1, 1, 0}, {1, 1, 0});
    EXPECT_EQ(m_Walls->GetWallList().size(), 1u) << "the walls already drawn stay";
    EXPECT_EQ(Drawing(), nullptr);

    // A stroke that the pause cut off keeps its wall, pen and slow motion until the stage
    // finishes or the next stroke begins, which replaces its half-drawn wall.
    m_Draw->SetActive(true);
    Down({-1, -1, 0});
    Move({0, -1, 0});
    m_Draw->SetActive(false);
    // The release goes unnoticed during the pause, so the wall stays in its drawing state and time
    // stays slow.
    Up();
    Step();
    Wall* leftOver = Drawing();
    ASSERT_NE(leftOver, nullptr);
    EXPECT_FLOAT_EQ(TimeScale(), DrawManager::SLOW_RATE);
    m_Draw->SetActive(true);
    Stroke({-1, 2, 0}, {1, 2, 0});
    // The wall from the top of the test and the new one; the stroke that was cut off adds none.
    EXPECT_EQ(m_Walls->GetWallList().size(), 2u);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    Step();
    EXPECT_EQ(GetScene().FindObjectsOfType<Wall>().size(), 2u) << "no half-drawn wall is left behind";
}

TEST_F(WallDrawingTest, FinishingTheStageDropsTheStrokeAndClearingKeepsIt) {
    Stroke({-1, 0, 0}, {1, 0, 0});
    Down({-1, 1, 0});
    Move({1, 1, 0});
    // Now both channels are below 1, the input one through the open stroke. A time scale of 1
    // after FinishStage therefore shows that both were released.
    m_Slow->SetSlow(Channel::TUTORIAL, 0);
    // ClearWall takes the finished walls only.
    m_Walls->ClearWall();
    EXPECT_TRUE(m_Walls->GetWallList().empty());
    ASSERT_NE(Drawing(), nullptr);

    m_Draw->FinishStage();
    EXPECT_EQ(Drawing(), nullptr);
    EXPECT_FALSE(PenShown());
    EXPECT_FALSE(m_Input->IsActive());
    EXPECT_FLOAT_EQ(Channel(Channel::TUTORIAL), 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    // A late release must not turn the dropped stroke into a wall.
    Up();
    Step();
    EXPECT_TRUE(GetScene().FindObjectsOfType<Wall>().empty());

    // Nothing is drawn until the next stage starts.
    Stroke({-1, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(m_Walls->GetWallList().empty());
}

TEST_F(WallDrawingTest, TheTextureRepeatsOncePerUnitPinnedAtTheFarEnd) {
    struct Row {
        float length;
        float offset;
    };
    // The offset is minus the fraction of the length, so scale plus offset is a whole number at
    // the far end: 2.5 - 0.5 = 2, and 0.25 - 0.25 = 0. A partial tile thus falls at the start of
    // the stroke. The length of 3 already ends at x = 2, the surface's edge, so a longer row would
    // need another start.
    const Row rows[] = {{2.5f, -0.5f}, {3.0f, 0.0f}, {0.25f, -0.25f}};
    for (const Row& row : rows) {
        Stroke({-1, 0, 0}, {-1 + row.length, 0, 0});
        Material& material = LastWall()->m_Renderer->GetMaterial();
        EXPECT_NEAR(material.GetTextureScale(Material::MAIN_TEXTURE).x, row.length, 1e-4f);
        EXPECT_FLOAT_EQ(material.GetTextureScale(Material::MAIN_TEXTURE).y, 1);
        EXPECT_NEAR(material.GetTextureOffset(Material::MAIN_TEXTURE).x, row.offset, 1e-4f) << row.length;
    }
}

TEST_F(WallDrawingTest, TheWallSkinAppliesToWallsDrawnAfterItIsChosen) {
    WireDrawingHooks();
    const auto look = [](Wall& wall) {
        Material& material = wall.m_Renderer->GetMaterial();
        return std::tuple(material.GetColor(Material::COLOR), material.GetColor(Material::HIGHLIGHT_COLOR),
                          material.GetColor(Material::SHADOW_COLOR),
                          material.GetTexturePath(Material::MAIN_TEXTURE));
    };
    PlayerHooks::SetWallTexture("skins/wall_03.png");
    Stroke({-1, 0, 0}, {1, 0, 0});
    Step();  // a wall sets up its look in its first frame
    Wall& textured = *LastWall();
    // The skin changes before the first wall is examined, so a wall that followed the current
    // choice would be caught.
    PlayerHooks::SetWallTexture("");
    Stroke({-1, 1, 0}, {1, 1, 0});
    Step();
    Wall& plain = *LastWall();
    EXPECT_EQ(look(textured),
              std::tuple(Wall::Grey(200), Wall::Grey(255), Wall::Grey(120), "skins/wall_03.png"))
        << "a wall keeps the skin it was drawn with";
    EXPECT_EQ(look(plain), std::tuple(Wall::Grey(120), Wall::Grey(200), Wall::Grey(50), ""));
    // Grey scales alpha as well: 120 gives about 0.47, not an opaque 1.
    EXPECT_FLOAT_EQ(Wall::Grey(120).a, 120 / 255.0f);
    EXPECT_FALSE(plain.m_Renderer->GetSharedMaterial().GetTexture(Material::MAIN_TEXTURE));
    // The hooks are static and would otherwise carry this test's wiring into the next one.
    PlayerHooks::Reset();
}

TEST_F(WallDrawingTest, APreviewWallKeepsItsTemplateLook) {
    engine::GameObject& object = engine::Instantiate(GetScene(), *Parse(testing::WALL_TEMPLATE));
    Wall& preview = *object.GetComponent<Wall>();
    // Has to be set before the first frame, in which a wall sets up its look.
    preview.isTutorial = true;
    preview.ChangeSize({0, 0, 0}, {2.5f, 0, 0});
    Step();
    // The shared material is read because a preview must not have one of its own. Its red is none
    // of the greys a drawn wall gets, so a replaced look would show.
    const Material& material = preview.m_Renderer->GetSharedMaterial();
    EXPECT_FALSE(preview.m_Renderer->HasOwnMaterial());
    EXPECT_EQ(material.GetColor(Material::COLOR), (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(preview.GetTransform().LocalScale().x, 2.5f);
}

TEST_F(WallDrawingTest, ThePenSwingsAboutTheOriginOnRealTime) {
    PenAnimation& pen = *m_Draw->GetPen();
    pen.speed = 3;
    pen.range = 10;
    m_Slow->SetSlow(Channel::TUTORIAL, 0);  // frozen game: the pen still moves
    pen.GetTransform().SetPosition({2, 0, 0});
    pen.GetGameObject().SetActive(true);
    EXPECT_NEAR(pen.GetTransform().EulerAngles().z, PenAnimation::REST_ANGLE, 1e-3f);
    Step();
    // The swing comes straight from real time: sin(time * speed) * range, in degrees. One frame of
    // 1/60 s would give sin(0.05) * 10, about 0.5.
    const float angle = static_cast<float>(std::sin(m_Runtime.GetTime().RealTime() * 3)) * 10;
    // With no swing the checks below would hold for a pen that never moved.
    ASSERT_GT(angle, 0.1f);
    const Vec3 position = pen.GetTransform().Position();
    // The pen circles the world origin at its distance of 2 and tilts by the same angle, which is
    // added to its rest angle.
    EXPECT_NEAR(position.x, 2 * std::cos(angle * engine::DEG_TO_RAD), 1e-4f);
    EXPECT_NEAR(position.y, 2 * std::sin(angle * engine::DEG_TO_RAD), 1e-4f);
    EXPECT_NEAR(pen.GetTransform().EulerAngles().z, PenAnimation::REST_ANGLE + angle, 1e-3f);
}

}  // namespace
}  // namespace keldra
