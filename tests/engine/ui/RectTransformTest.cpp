/*
 * Checks where rects land on the canvas and on the screen, with expected corners worked out by
 * hand. The fixture stretches a panel over the canvas, and most tests hang their rects below it,
 * so positions build on the panel's area of (40, 60) to (1040, 1860). Several tests call
 * RaycastAll just to make the system walk the canvas; the hits themselves are ignored.
 */
#include <functional>
#include <string>

#include "tests/engine/ui/UiFixture.h"

namespace keldra::engine {
namespace {

using keldra::testing::UiFixture;

constexpr float EPSILON = 1e-3f;

// Corner 0 is the bottom left and corner 2 the top right; for a rect that is not rotated, these
// two fix the other two.
void ExpectCorners(RectTransform& rect, Vec2 bottomLeft, Vec2 topRight) {
    auto corners = rect.CanvasCorners();
    EXPECT_NEAR(corners[0].x, bottomLeft.x, EPSILON);
    EXPECT_NEAR(corners[0].y, bottomLeft.y, EPSILON);
    EXPECT_NEAR(corners[2].x, topRight.x, EPSILON);
    EXPECT_NEAR(corners[2].y, topRight.y, EPSILON);
}

class RectTransformTest : public UiFixture {
protected:
    // With stretched anchors the size delta is added to the parent's size, so negative values
    // shrink the rect: 1080 - 80 = 1000 and 1920 - 120 = 1800.
    RectTransformTest() {
        // A panel stretched over the canvas, 40 / 60 units in from each side: 1000 x 1800 from (40, 60).
        m_Panel = &MakeRect(m_Canvas.GetGameObject(), "Panel", {}, {-80, -120});
        m_Panel->SetAnchors({0, 0}, {1, 1});
    }

    Canvas& m_Canvas = MakeCanvas();
    RectTransform* m_Panel = nullptr;
};

// Size is the parent's size times the anchor span, plus the size delta; the position then moves
// the pivot away from the anchors. For the top strip, the width is 1000 - 40 = 960 and the height
// 150. The pivot, top centre, lies at (540, 1860 - 30 = 1830), so the rect runs from (60, 1680) to
// (1020, 1830).
TEST_F(RectTransformTest, AnchorsPivotPositionAndSizePlaceTheRect) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 bottomLeft, topRight;
    };
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910},
         {640, 1010}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {50, 80}, {150, 130}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {930, 1790}, {1030, 1840}},
        {"pivot bottom-right at a quarter point",
         {0.25f, 0.75f},
         {0.25f, 0.75f},
         {1, 0},
         {0, 0},
         {100, 100},
         {190, 1410},
         {290, 1510}},
        {"stretch over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 60}, {1040, 1860}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {90, 160}, {990, 1760}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-40, 150}, {60, 1680}, {1020, 1830}},
        {"lower half, offset from its corner",
         {0, 0},
         {1, 0.5f},
         {0, 0},
         {25, 35},
         {-50, -70},
         {65, 95},
         {1015, 925}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Earlier rows' rects stay under the panel; siblings do not move each other, so they need
        // no cleaning up.
        RectTransform& rect = MakeRect(m_Panel->GetGameObject(), row.name, {}, {});
        rect.SetAnchors(row.anchorMin, row.anchorMax);
        rect.SetPivot(row.pivot);
        rect.SetAnchoredPosition(row.position);
        rect.SetSizeDelta(row.sizeDelta);
        ExpectCorners(rect, row.bottomLeft, row.topRight);
    }
}

TEST_F(RectTransformTest, NestedRectsComposeParentsScaleAndRotation) {
    RectTransform& box = MakeRect(m_Panel->GetGameObject(), "Box", {0, 0}, {200, 200});
    RectTransform& inner = MakeRect(box.GetGameObject(), "Inner", {-10, -10}, {50, 50}, {1, 1});
    inner.SetPivot({1, 1});
    // Inside the box's top-right corner, 10 in: (630, 1050) down to (580, 1000).
    ExpectCorners(inner, {580, 1000}, {630, 1050});

    // Scaling the box about its pivot (the canvas centre) doubles the inner rect's distance from it.
    box.GetTransform().SetLocalScale({2, 2, 1});
    // The inner corners lie (40, 40) and (90, 90) from the pivot at (540, 960). Doubled, that is
    // (80, 80) and (180, 180), which gives (620, 1040) and (720, 1140).
    ExpectCorners(inner, {620, 1040}, {720, 1140});

    // A quarter turn takes the inner rect's corners round the box's pivot.
    box.GetTransform().SetLocalScale({1, 1, 1});
    // A positive angle turns counter-clockwise: an offset (x, y) becomes (-y, x), so (90, 90) goes
    // to (-90, 90).
    box.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // The indices stay with the rect's own corners after the turn, so corner 2 is now to the left
    // of corner 0: x = 450 against 500.
    auto corners = inner.CanvasCorners();
    EXPECT_NEAR(corners[2].x, 540 - 90, EPSILON);  // top-right corner (90, 90) from the pivot
    EXPECT_NEAR(corners[2].y, 960 + 90, EPSILON);
    EXPECT_NEAR(corners[0].x, 540 - 40, EPSILON);  // bottom-left corner (40, 40) from the pivot
    EXPECT_NEAR(corners[0].y, 960 + 40, EPSILON);
}

// Each change is made after the rects were read once, so a stale cached layout shows.
TEST_F(RectTransformTest, LayoutFollowsEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(RectTransform& parent, RectTransform& child)> change;
        Vec2 bottomLeft, topRight;
    };
    const Case cases[] = {
        {"parent resized",
         [](RectTransform& parent, RectTransform&) {
             parent.SetSizeDelta({200, 100});
         },
         {455, 910},
         {625, 1010}},
        {"field written directly",
         [](RectTransform&, RectTransform& child) {
             // No setter runs here, so the layout has to pick up the new value from the field
             // itself.
             child.m_AnchoredPosition = {30, 0};
         },
         {385, 760},
         {755, 1160}},
        {"parent's scale",
         [](RectTransform& parent, RectTransform&) {
             // The scale works about the parent's centre and reaches the child too: 370 x 400
             // becomes 185 x 200 around (540, 960).
             parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
         },
         {447.5f, 860},
         {632.5f, 1060}},
        {"moved to another parent",
         [this](RectTransform&, RectTransform& child) {
             RectTransform& other = MakeRect(m_Panel->GetGameObject(), "Other", {0, 0}, {100, 100}, {0, 0});
             other.SetPivot({0, 0});
             // The child keeps its anchors and size delta, so it now fits the new parent: x 40 to
             // 140, less 15 on each side, is 55 to 125.
             child.GetTransform().SetParent(&other.GetTransform(), false);
         },
         {55, 60},
         {125, 160}},
        {"anchors changed",
         [](RectTransform&, RectTransform& child) {
             // The anchors now span half the parent's width, so the child is 200 - 30 = 170 wide,
             // centred on x = 340 + 100 = 440.
             child.SetAnchors({0, 0}, {0.5f, 1});
         },
         {355, 760},
         {525, 1160}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RectTransform& parent = MakeRect(m_Panel->GetGameObject(), "Parent", {0, 0}, {400, 400});
        RectTransform& child = MakeRect(parent.GetGameObject(), "Child", {0, 0}, {-30, 0});
        child.SetAnchors({0, 0}, {1, 1});  // the parent's rect, 15 in from each side
        ExpectCorners(child, {355, 760}, {725, 1160});
        row.change(parent, child);
        m_System->RaycastAll({0, 0});  // a canvas walk between the change and the reading
        ExpectCorners(child, row.bottomLeft, row.topRight);
        GetScene().Destroy(parent.GetGameObject());
    }
}

TEST_F(RectTransformTest, CanvasFitsTheReferenceAndGrowsAlongTheLongerSide) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas is the screen
    // divided by it. For 1080 x 2400 that is min(1, 1.25) = 1, so the extra 480 of height becomes
    // more canvas and nothing is enlarged.
    const Case cases[] = {
        {{1080, 1920}, 1, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1080, 2400}, 1, {1080, 2400}},  // taller: more canvas above
        {{1440, 1920}, 1, {1440, 1920}},  // wider: more canvas to the side
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.screen.x << "x" << row.screen.y);
        m_System->SetScreenSize(row.screen);
        // Lets the system apply the new screen size before the canvas is read.
        m_System->RaycastAll({0, 0});
        EXPECT_FLOAT_EQ(m_Canvas.Scale(), row.scale);
        EXPECT_EQ(m_Canvas.CanvasSize(), row.canvasSize);
        // The stretched panel follows the canvas; its screen corners go through the scale.
        ExpectCorners(*m_Panel, {40, 60}, row.canvasSize - Vec2{40, 60});
        auto screen = m_Panel->ScreenCorners();
        EXPECT_NEAR(screen[2].x, (row.canvasSize.x - 40) * row.scale, EPSILON);
        // Going to canvas units and back must give the same point. Exact comparison works because
        // scales of 1 and 0.5 cause no rounding here.
        EXPECT_EQ(m_Canvas.ScreenPointFromCanvas(m_Canvas.CanvasPointFromScreen({123, 456})),
                  (Vec2{123, 456}));
    }
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    RectTransform& stretched = MakeRect(m_Panel->GetGameObject(), "Stretched", {}, {});
    stretched.SetAnchors({0, 0}, {1, 1});
    stretched.SetSizeWithCurrentAnchors(RectAxis::HORIZONTAL, 600);
    EXPECT_EQ(stretched.Size(), (Vec2{600, 1800}));
    // The anchors already span the panel's 1000, so a width of 600 needs a delta of 600 - 1000 =
    // -400. The vertical delta is left at 0.
    EXPECT_EQ(stretched.m_SizeDelta, (Vec2{-400, 0}));
    EXPECT_EQ(stretched.m_AnchorMax, (Vec2{1, 1}));

    RectTransform& pinned = MakeRect(m_Panel->GetGameObject(), "Pinned", {}, {10, 10});
    // Both anchors are at one point, so the span is 0 and the delta is the size itself.
    pinned.SetSizeWithCurrentAnchors(RectAxis::VERTICAL, 250);
    EXPECT_EQ(pinned.Size(), (Vec2{10, 250}));
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformUnderACanvasGetsOne) {
    GameObject& plain = GetScene().CreateObject("Plain", &m_Panel->GetTransform());
    plain.GetTransform().SetLocalPosition({100, 50, 0});
    GameObject& child = GetScene().CreateObject("Child", &plain.GetTransform());
    child.AddComponent<Image>();  // brings its own rect, 100 x 100 at the parent's centre
    // The result is read after a canvas walk, so the test does not promise that the rect exists
    // right after CreateObject.
    m_System->RaycastAll({0, 0});
    RectTransform* adopted = RectTransform::Find(plain);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->m_AnchoredPosition, (Vec2{100, 50}));
    // The plain object's local position became its anchored position, so its centre is (540 + 100,
    // 960 + 50) = (640, 1010), and the child's 100 x 100 rect lies around that.
    ExpectCorners(*RectTransform::Find(child), {590, 960}, {690, 1060});
}

}  // namespace
}  // namespace keldra::engine
