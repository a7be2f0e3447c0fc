/*
 * Drives a scroll view with a simulated finger and checks where its content comes to rest. A test
 * first calls MakeView, which also stores the list in m_Content, so ContentY works only after it.
 * Drag then feeds touches frame by frame, and Steps lets time pass for gliding or springing back.
 * Screen y grows upwards and the list hangs from the view's top, so a content y of 0 shows the
 * list's top end and 800 its bottom end.
 */
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace keldra::engine {
namespace {

using keldra::testing::UiFixture;

// A page-snapping view as the game builds one: the base behaviour first, then the snap.
class PagedView : public ScrollRect {
public:
    float m_PageHeight = 400;
    // The base hook runs first because it ends the drag. StopMovement then drops the speed left
    // from the finger, which would otherwise carry the content off its page. Rounding picks the
    // nearest page: 260 / 400 = 0.65 rounds to 1, so y becomes 400.
    void OnEndDrag(const PointerEvent& event) override {
        ScrollRect::OnEndDrag(event);
        Vec2 position = m_Content->AnchoredPosition();
        position.y = std::round(position.y / m_PageHeight) * m_PageHeight;
        StopMovement();
        SetContentPosition(position);
    }
};

class ScrollRectTest : public UiFixture {
protected:
    // A 400 x 400 view at the screen's centre (340..740, 760..1160) over a 400 x 1200 list
    // whose top starts at the view's top: it can scroll 800 up.
    template <class View = ScrollRect>
    View& MakeView() {
        RectTransform& view = MakeRect(m_Canvas.GetGameObject(), "View", {}, {400, 400});
        View& scroll = view.GetGameObject().AddComponent<View>();
        RectTransform& content = MakeRect(view.GetGameObject(), "Content", {}, {400, 1200}, {0.5f, 1});
        // With the pivot on the list's top edge and the anchor at the view's top centre, an
        // anchored y of 0 lines up both tops, and y then tells directly how far the list is
        // scrolled.
        content.SetPivot({0.5f, 1});
        content.GetGameObject().AddComponent<Image>();
        scroll.SetContent(&content);
        m_Content = &content;
        return scroll;
    }

    // Down at y, a first move past the drag threshold, then `distance` more over `frames` frames.
    void Drag(float startY, float distance, int frames, bool release, float sideways = 0) {
        Step([&](Input& i) { i.TouchDown(0, {540, startY}); });
        // The 30 that crosses the threshold does not move the content: in the first test the
        // finger goes from 900 over 930 to 1230, and the content moves 300, not 330.
        const float beginY = startY + (distance > 0 ? 30.0f : -30.0f);
        Step([&](Input& i) { i.TouchMove(0, {540, beginY}); });
        for (int frame = 1; frame <= frames; ++frame) {
            // Multiplying before dividing keeps the fraction in float: 300 over 10 frames is 30 a
            // frame.
            Vec2 at{540 + sideways * frame / frames, beginY + distance * frame / frames};
            Step([&](Input& i) { i.TouchMove(0, at); });
        }
        // Lifting at the touch's last position adds no movement of its own. A test that passes
        // release = false must lift the finger itself while touch 0 is still down.
        if (release) Step([&](Input& i) { i.TouchUp(0, i.FindTouch(0)->position); });
    }

    float ContentY() const { return m_Content->AnchoredPosition().y; }

    Canvas& m_Canvas = MakeCanvas();
    RectTransform* m_Content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndItGlidesOnAfterRelease) {
    ScrollRect& scroll = MakeView();
    Drag(900, 300, 10, false, 80);
    EXPECT_FLOAT_EQ(ContentY(), 300);
    EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().x, 0) << "the view only scrolls vertically";
    EXPECT_TRUE(scroll.IsDragging());

    Step([](Input& i) { i.TouchUp(0, i.FindTouch(0)->position); });
    EXPECT_FALSE(scroll.IsDragging());
    const float released = ContentY();
    Steps(10);
    EXPECT_GT(ContentY(), released + 50) << "the content keeps the finger's speed for a while";
    Steps(600);
    EXPECT_EQ(scroll.Velocity(), Vec2{});
    EXPECT_GT(ContentY(), released);
    EXPECT_LE(ContentY(), 800);
}

TEST_F(ScrollRectTest, PullingPastTheEdgeGivesLessThanThePullAndSpringsBack) {
    ScrollRect& scroll = MakeView();
    Drag(900, -200, 8, false);
    // Pulled 200 down from the top end: the content shows the stretch, but much less of it.
    EXPECT_LT(ContentY(), -50);
    EXPECT_GT(ContentY(), -100);
    int moves = 0;
    // Listening starts after the drag, so only moves caused by the release and the spring are
    // counted.
    scroll.m_OnValueChanged.Add([&](Vec2) { ++moves; });
    Step([](Input& i) { i.TouchUp(0, i.FindTouch(0)->position); });
    Steps(60);
    EXPECT_NEAR(ContentY(), 0, 1e-3);
    EXPECT_EQ(scroll.Velocity(), Vec2{});
    const int movesWhenSettled = moves;
    Steps(30);
    EXPECT_EQ(moves, movesWhenSettled) << "a view at rest stays at rest";

    // The same past the far end.
    Drag(900, 1200, 10, true);
    Steps(120);
    EXPECT_NEAR(ContentY(), 800, 1e-3);
}

TEST_F(ScrollRectTest, ClampedViewStopsAtTheEdges) {
    ScrollRect& scroll = MakeView();
    scroll.m_MovementType = ScrollMovement::CLAMPED;
    Drag(900, -200, 8, false);
    EXPECT_EQ(ContentY(), 0);
    Step([](Input& i) { i.TouchUp(0, i.FindTouch(0)->position); });
    // The finger asks for 1500 where only 800 can be scrolled. The frames after the release check
    // that leftover speed does not push the content past the edge either.
    Drag(900, 1500, 10, true);
    EXPECT_EQ(ContentY(), 800);
    Steps(60);
    EXPECT_EQ(ContentY(), 800);
}

TEST_F(ScrollRectTest, ViewportClipsDrawingAndHitsOfTheContent) {
    MakeView();
    m_Content->SetAnchoredPosition({0, 300});  // the list now reaches 300 above the view
    Draw();
    EXPECT_EQ(m_Painter.m_Calls, (std::vector<std::string>{"push", "triangles", "pop"}));
    ASSERT_EQ(m_Painter.m_Clips.size(), 1u);
    EXPECT_EQ(m_Painter.m_Clips[0].x, 340);
    EXPECT_EQ(m_Painter.m_Clips[0].y, 760);
    EXPECT_EQ(m_Painter.m_Clips[0].width, 400);
    EXPECT_EQ(m_Painter.m_Clips[0].height, 400);
    EXPECT_EQ(m_Painter.m_Triangles[0].Bounds().height, 1200)
        << "the content is drawn whole, the clip cuts it";

    EXPECT_TRUE(m_System->IsPointerOverUi({540, 1000}));
    // The list now spans 260 to 1460, so y 1300 lies on it but above the view's top edge at 1160.
    EXPECT_FALSE(m_System->IsPointerOverUi({540, 1300}))
        << "content outside the view is not there for pointers";
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheTopEndToTheBottomEnd) {
    ScrollRect& scroll = MakeView();
    std::vector<float> reported;
    scroll.m_OnValueChanged.Add([&](Vec2 position) { reported.push_back(position.y); });
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    scroll.SetNormalizedPosition({0, 0});
    EXPECT_FLOAT_EQ(ContentY(), 800);
    // The scale runs against the content's y: (1 - 0.25) * 800 = 600. Both calls report at once,
    // without a frame in between.
    scroll.SetNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(ContentY(), 600);
    EXPECT_EQ(reported, (std::vector<float>{0, 0.25f}));
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0) << "the content is no wider than the view";
}

TEST_F(ScrollRectTest, SubclassExtendsTheDragHooks) {
    PagedView& view = MakeView<PagedView>();
    Drag(900, 260, 6, true);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(ContentY(), 400);  // 260 dragged, snapped to the nearest page
    Steps(60);
    EXPECT_EQ(ContentY(), 400);
}

}  // namespace
}  // namespace keldra::engine
