/*
 * Feeds hand-made SDL events through the input translator and checks what listeners on a
 * dispatcher receive: key presses and releases, left-button touches and mouse events. Each test
 * registers a listener that notes its calls as short strings, sends events in the order a user
 * would cause them, and compares the whole list, so a missing, extra or misplaced call fails. The
 * view's frame and design sizes decide how window pixels become design units.
 */
#include "engine/platform/SDLInput.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLView.h"
#include "support/SyntheticInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testsupport::keyEvent;
using testsupport::mouseButtonEvent;
using testsupport::mouseMotionEvent;
using testsupport::mouseWheelEvent;

namespace {

class SDLInputEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = new GLView();
        view->setFrameSize(1280, 1024);
        // The scale is 1024 / 640 = 1.6 frame units per design unit, so the design width becomes
        // 1280 / 1.6 = 800 instead of 1136. The mouse test relies on this; the touch test sets a
        // policy per case.
        view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    }

    void TearDown() override
    {
        // The listeners' lambdas refer to locals of the test body, which are gone by now, so they
        // are taken off before anything else is torn down.
        dispatcher.removeAllEventListeners();
        view->release();
    }

    void send(const SDL_Event& event) { input.handleEvent(event, *view, dispatcher); }

    AutoreleasePool pool;
    GLView* view = nullptr;
    EventDispatcher dispatcher;
    SDLInput input;
};

TEST_F(SDLInputEventsTest, OnePressPerPhysicalKeyWithAutoRepeatOn)
{
    std::vector<std::string> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("down " + std::to_string(int(code)));
    };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("up " + std::to_string(int(code)));
    };
    dispatcher.addEventListenerWithFixedPriority(listener, 1);

    send(keyEvent(SDLK_a, true));
    // SDL marks repeats of a held key in the event; the five sent here must add nothing to the
    // list.
    for (int i = 0; i < 5; ++i)
        send(keyEvent(SDLK_a, true, true));
    send(keyEvent(SDLK_a, false));
    // Keypad Enter gives 164, the number of KEY_ENTER, and not one of its own.
    send(keyEvent(SDLK_KP_ENTER, true));
    send(keyEvent(SDLK_KP_ENTER, false));
    EXPECT_EQ(keys, (std::vector<std::string>{"down 124", "up 124", "down 164", "up 164"}));
}

// The left button is touch 0 in design units, under two resolution policies.
TEST_F(SDLInputEventsTest, LeftButtonArrivesAsATouch)
{
    struct Case {
        ResolutionPolicy policy;
        int x, y;           // window position (frame 1280 × 1024)
        float glX, glY;     // getLocation: origin bottom left
        float viewX, viewY; // getLocationInView: origin top left
    };
    const Case cases[] = {
        // Fixed height: the design area is 800 × 640 at 1.6 frame units per unit.
        {ResolutionPolicy::FIXED_HEIGHT, 640, 512, 400, 320, 400, 320},
        {ResolutionPolicy::FIXED_HEIGHT, 0, 0, 0, 640, 0, 0},
        {ResolutionPolicy::FIXED_HEIGHT, 160, 1024, 100, 0, 100, 640},
        // No border: 1136 × 640 at 1.6, overflowing the frame by 268.8 units on each side.
        {ResolutionPolicy::NO_BORDER, 0, 0, 168, 640, 168, 0},
        {ResolutionPolicy::NO_BORDER, 640, 512, 568, 320, 568, 320},
        {ResolutionPolicy::NO_BORDER, 1280, 1024, 968, 0, 968, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        view->setDesignResolutionSize(1136, 640, c.policy);
        std::vector<std::string> calls;
        Vec2 location, inView;
        int id = -1;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&](Touch* touch, Event*) {
            calls.push_back("began");
            location = touch->getLocation();
            inView = touch->getLocationInView();
            id = touch->getID();
            return true;
        };
        listener->onTouchMoved = [&](Touch*, Event*) { calls.push_back("moved"); };
        listener->onTouchEnded = [&](Touch* touch, Event*) {
            calls.push_back("ended");
            // The button is released one pixel further right, yet the start location must stay the
            // one seen in onTouchBegan.
            EXPECT_EQ(touch->getStartLocation(), location);
        };
        dispatcher.addEventListenerWithFixedPriority(listener, 1);

        send(mouseMotionEvent(c.x, c.y)); // no button: no touch
        send(mouseButtonEvent(SDL_BUTTON_LEFT, true, c.x, c.y));
        // One pixel is enough for a move. In the last case it lies at x = 1281, beyond the frame,
        // and the touch still goes on.
        send(mouseMotionEvent(c.x + 1, c.y));
        send(mouseButtonEvent(SDL_BUTTON_LEFT, false, c.x + 1, c.y));
        send(mouseButtonEvent(SDL_BUTTON_RIGHT, true, c.x, c.y)); // other buttons: no touch
        send(mouseButtonEvent(SDL_BUTTON_RIGHT, false, c.x, c.y));

        EXPECT_EQ(calls, (std::vector<std::string>{"began", "moved", "ended"}));
        EXPECT_EQ(id, 0);
        // For the last case, 1280 / 1.6 = 800 plus the 168 units hidden on the left gives 968;
        // 1024 / 1.6 = 640 from the top is 0 from the bottom.
        EXPECT_NEAR(location.x, c.glX, 1e-3);
        EXPECT_NEAR(location.y, c.glY, 1e-3);
        EXPECT_NEAR(inView.x, c.viewX, 1e-3);
        EXPECT_NEAR(inView.y, c.viewY, 1e-3);
        // The lambdas hold references to this turn's locals, so the listener must go before the
        // next turn, or later events would reach dead variables.
        dispatcher.removeEventListener(listener);
    }
}

TEST_F(SDLInputEventsTest, MouseEventsCarryButtonCursorAndScroll)
{
    std::vector<std::string> calls;
    auto describe = [&](const char* what, EventMouse* event) {
        calls.push_back(std::string(what) + " " + std::to_string(int(event->getMouseButton())) + " " +
                        std::to_string(int(event->getCursorX())) + "," + std::to_string(int(event->getCursorY())));
    };
    auto* listener = EventListenerMouse::create();
    listener->onMouseDown = [&](EventMouse* event) { describe("down", event); };
    listener->onMouseUp = [&](EventMouse* event) { describe("up", event); };
    listener->onMouseMove = [&](EventMouse* event) { describe("move", event); };
    listener->onMouseScroll = [&](EventMouse* event) {
        calls.push_back("scroll " + std::to_string(int(event->getScrollX())) + "," +
                        std::to_string(int(event->getScrollY())));
    };
    dispatcher.addEventListenerWithFixedPriority(listener, 1);

    // Window (160, 1024) is (100, 640) from the top left at scale 1.6, so the cursor reads 100,0
    // counted from the bottom.
    send(mouseMotionEvent(160, 1024));
    send(mouseButtonEvent(SDL_BUTTON_RIGHT, true, 160, 1024));
    // A move carries the button held during it: -1 with none down, 1 while the right one is.
    send(mouseMotionEvent(320, 512));
    send(mouseButtonEvent(SDL_BUTTON_RIGHT, false, 320, 512));
    send(mouseButtonEvent(SDL_BUTTON_MIDDLE, true, 320, 512));
    send(mouseWheelEvent(0, -2));
    EXPECT_EQ(calls, (std::vector<std::string>{"move -1 100,0", "down 1 100,0", "move 1 200,320", "up 1 200,320",
                                               "down 2 200,320", "scroll 0,-2"}));
}

} // namespace
