/*
 * Feeds hand-made SDL events to an SdlInputSource and checks what an InputSystem then reports,
 * without a window or real devices. Events are queued by HandleEvent and take effect at the next
 * poll, so the tests alternate between sending events and calling the fixture's Frame. Along the
 * way positions go from window coordinates, with y down, to game pixels, with y up, as set by the
 * current viewport. The tests also cover finger ids, key names, emulated mouse events and the loss
 * of focus.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"

namespace keldra::engine {
namespace {

// The defaults make a left button event from an ordinary mouse. Passing SDL_TOUCH_MOUSEID as the
// device marks the event as one that SDL made up from a touch.
SDL_Event MouseButtonEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotionEvent(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels, so x = 0.5 is
// the middle of the window whatever its size.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Only the key code is filled in; the scancode stays zero. The names expected in the tests must
// therefore come from the key code.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// A 1200 x 1600 window: the 9:16 game area is 900 wide, with bars of 150 on each side.
GameViewport PillarBoxed() {
    // 1600 * 9 / 16 = 900 and (1200 - 900) / 2 = 150. One window pixel is 1080 / 900 = 1.2 game
    // pixels.
    return {1200, 1600, 150, 0, 900, 1600, 1080, 1920};
}
// A 900 x 2000 window: the game area is 1600 high, with bars of 200 above and below.
GameViewport LetterBoxed() {
    // 900 * 16 / 9 = 1600 and (2000 - 1600) / 2 = 200, again with a scale of 1.2.
    return {900, 2000, 0, 200, 900, 1600, 1080, 1920};
}

class SdlInputSourceTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so m_System must stay above
    // m_Source: the reference is to a source that the system owns.
    SdlInputSourceTest() : m_Source(m_System.SetSource(std::make_unique<SdlInputSource>())) {}

    // Runs one input frame over the events queued so far. The result refers to state inside
    // m_System, so finish the checks on one frame before asking for the next.
    const Input& Frame() {
        m_System.PollInput();
        return m_System.GetInput();
    }

    InputSystem m_System;
    SdlInputSource& m_Source;
};

// Checks the mapping twice per row, by calling ToGamePixels directly and by sending a click
// through the queue, so that both paths must agree.
TEST_F(SdlInputSourceTest, WindowPointsMapIntoTheGameAreaWithYUp) {
    struct Row {
        const char* description;
        GameViewport viewport;
        int x, y;  // window, top-left origin
        Vec2 game;
    };
    // Points in the bars are mapped like others and not clamped. In the left bar (100 - 150) * 1.2
    // = -60; in the bottom bar the area ends at y = 1800, so (1800 - 1900) * 1.2 = -120.
    const Row rows[] = {
        {"top-left of the area", PillarBoxed(), 150, 0, {0, 1920}},
        {"bottom-right of the area", PillarBoxed(), 1050, 1600, {1080, 0}},
        {"centre", PillarBoxed(), 600, 800, {540, 960}},
        {"in the left bar", PillarBoxed(), 100, 800, {-60, 960}},
        {"top of a letterboxed area", LetterBoxed(), 450, 200, {540, 1920}},
        {"in the bottom bar", LetterBoxed(), 450, 1900, {540, -120}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        m_Source.SetViewport(row.viewport);
        EXPECT_EQ(m_Source.ToGamePixels(static_cast<float>(row.x), static_cast<float>(row.y)), row.game);
        // Down and up are both queued before the poll, yet are reported on successive frames,
        // which keeps a quick click visible.
        EXPECT_TRUE(m_Source.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, row.x, row.y)));
        EXPECT_TRUE(m_Source.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, row.x, row.y)));
        const Input& input = Frame();
        EXPECT_EQ(input.MousePosition(), row.game);
        EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::LEFT));
        EXPECT_TRUE(Frame().GetMouseButtonUp(MouseButton::LEFT)) << "the click's up comes a frame later";
    }
    // A viewport without a size would divide by zero; it is refused.
    ScopedLogCapture log;
    m_Source.SetViewport({1200, 1600, 0, 0, 0, 0, 1080, 1920});
    EXPECT_EQ(log.Lines().size(), 1u);
    // The viewport set by the last row is still in force.
    EXPECT_EQ(m_Source.Viewport().width, LetterBoxed().width);
}

// SDL's finger ids can be large numbers, so the source hands out small ones: 9001 becomes 0 and 42
// becomes 1. Fractions are scaled by the whole window, bars included: 0.5 * 1200 = 600, then (600
// - 150) * 1.2 = 540.
TEST_F(SdlInputSourceTest, FingersMapFromTheWindowAndGetSmallReusedIds) {
    m_Source.SetViewport(PillarBoxed());
    m_Source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
    m_Source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 42, 0.125f, 0.0f));
    const Input& first = Frame();
    ASSERT_EQ(first.TouchCount(), 2);
    EXPECT_EQ(first.FindTouch(0)->position, (Vec2{540, 960}));
    EXPECT_EQ(first.FindTouch(1)->position, (Vec2{0, 1920}));

    // Two motions of one finger in a row take a single place in the queue and the later position
    // wins. The delta then covers the whole way: from (540, 960) to (900, 1440) is (360, 480).
    m_Source.HandleEvent(FingerEvent(SDL_FINGERMOTION, 9001, 0.5f, 0.25f));
    m_Source.HandleEvent(FingerEvent(SDL_FINGERMOTION, 9001, 0.75f, 0.25f));  // merged with the one before
    EXPECT_EQ(m_Source.QueuedCount(), 1u);
    m_Source.HandleEvent(FingerEvent(SDL_FINGERUP, 42, 0.125f, 0.0f));
    const Input& second = Frame();
    EXPECT_EQ(second.FindTouch(0)->phase, TouchPhase::MOVED);
    EXPECT_EQ(second.FindTouch(0)->position, (Vec2{900, 1440}));
    EXPECT_EQ(second.FindTouch(0)->deltaPosition, (Vec2{360, 480}));
    EXPECT_EQ(second.FindTouch(1)->phase, TouchPhase::ENDED);

    // The freed id goes to the next finger down; a finger never seen going down is ignored.
    m_Source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 77, 0.5f, 1.0f));
    EXPECT_FALSE(m_Source.HandleEvent(FingerEvent(SDL_FINGERMOTION, 12345, 0.5f, 0.5f)));
    const Input& third = Frame();
    EXPECT_EQ(third.FindTouch(1)->phase, TouchPhase::BEGAN);
    EXPECT_EQ(third.FindTouch(1)->position, (Vec2{540, 0}));
}

// A finger that goes down and up between two polls still gets a BEGAN frame and an ENDED frame,
// and is gone on the third.
TEST_F(SdlInputSourceTest, ATapBetweenTwoFramesIsNotLost) {
    m_Source.SetViewport(PillarBoxed());
    m_Source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    m_Source.HandleEvent(FingerEvent(SDL_FINGERUP, 5, 0.5f, 0.5f));
    EXPECT_EQ(Frame().FindTouch(0)->phase, TouchPhase::BEGAN);
    EXPECT_EQ(Frame().FindTouch(0)->phase, TouchPhase::ENDED);
    EXPECT_EQ(Frame().TouchCount(), 0);
}

TEST_F(SdlInputSourceTest, EmulatedMouseEventsFromTouchesAreIgnored) {
    // The fixture's source has already been created, and the test itself sets neither hint. With
    // both at "0" SDL does not turn touches into mouse events or mouse events into touches.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    m_Source.SetViewport(PillarBoxed());
    // Puts the pointer at a known place first, so that a leak from the emulated events below would
    // show as a changed position.
    m_Source.HandleEvent(MouseMotionEvent(600, 800));
    Frame();
    EXPECT_FALSE(m_Source.HandleEvent(MouseMotionEvent(150, 0, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(m_Source.HandleEvent(
        MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 150, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    const Input& input = Frame();
    EXPECT_FALSE(input.GetMouseButton(MouseButton::LEFT));
    EXPECT_EQ(input.MousePosition(), (Vec2{540, 960}));
    EXPECT_FALSE(m_Source.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_X1)))
        << "no such button here";
}

// Names are the ones SDL gives its keys, so the r key is asked for as "R".
TEST_F(SdlInputSourceTest, KeysArriveByTheirSdlNames) {
    m_Source.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    m_Source.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_r));
    m_Source.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    const Input& first = Frame();
    EXPECT_TRUE(first.GetKeyDown("Space"));
    EXPECT_TRUE(first.GetKeyDown("R"));
    EXPECT_TRUE(first.GetKeyDown("Escape"));

    // A repeat is neither a new press nor a release: Space stays held and does not count as down
    // again.
    m_Source.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1));  // the keyboard's auto-repeat
    m_Source.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_r));
    const Input& second = Frame();
    EXPECT_FALSE(second.GetKeyDown("Space"));
    EXPECT_TRUE(second.GetKey("Space"));
    EXPECT_TRUE(second.GetKeyUp("R"));
}

// After focus is lost the releases may never arrive, so the source ends what is held by itself.
// The touch becomes CANCELED rather than ENDED, which lets a game tell an interruption from a real
// lift, while the key gets an ordinary up.
TEST_F(SdlInputSourceTest, LosingFocusLetsGoOfEverything) {
    m_Source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    m_Source.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    Frame();
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(m_Source.HandleEvent(focusLost));
    const Input& input = Frame();
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::CANCELED);
    EXPECT_TRUE(input.GetKeyUp("Space"));
    // The finger's up never comes; a new finger starts from id 0 again.
    m_Source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 6, 0.5f, 0.5f));
    EXPECT_EQ(Frame().FindTouch(0)->phase, TouchPhase::BEGAN);
}

}  // namespace
}  // namespace keldra::engine
