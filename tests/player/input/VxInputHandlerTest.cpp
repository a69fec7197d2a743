/*
 * Sends touch and mouse events through the director's dispatcher and checks what the shared input
 * record and a registered handler make of them. The fixture installs a view of a known size and
 * destroys the record before and after each test, so no held touch, button or listener carries
 * over. A test that reads the record has to call getInstance before it sends events, since SetUp
 * leaves no record behind.
 */
#include "player/input/VxInputHandler.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventMouse.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

using engine::Director;
using engine::EventMouse;
using engine::EventTouch;
using engine::Vec2;

namespace {

// The record listens on the director's dispatcher of a 1136 × 640 design area.
class VxInputHandlerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_view = new engine::GLView();
        m_view->setFrameSize(1136, 640);
        // Frame and design area have the same size, so positions are not scaled and the tests can
        // compare whole numbers.
        m_view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(m_view);
        VxInputHandler::destroyInstance();
    }
    void TearDown() override
    {
        // The record goes first, while the director still has the view and its dispatcher is as
        // the test left it.
        VxInputHandler::destroyInstance();
        Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
    }

    // One touch of id 0 at a position with its origin at the bottom left.
    void touch(EventTouch::EventCode code, float x, float y)
    {
        // Flips y to count from the top: a touch at y 600 is passed on as 640 - 600 = 40.
        m_touch.setTouchInfo(0, Vec2(x, 640 - y), 640);
        EventTouch event(code, {&m_touch});
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
    void mouse(EventMouse::MouseEventType type, EventMouse::MouseButton button, float x, float y)
    {
        EventMouse event(type);
        event.setMouseButton(button);
        // Unlike touch(), this passes y on unflipped; the record does the flipping for the mouse.
        event.setCursorPosition(x, y);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    engine::AutoreleasePool m_pool;
    engine::GLView* m_view = nullptr;
    // Shared by all events of a test, so BEGAN, MOVED and ENDED speak of the same touch.
    engine::Touch m_touch;
};

// Counts what reaches it; registers as often as a test asks.
class CountingHandler : public VxPObjectTouchHandler, public VxMouseHandler {
public:
    using VxMouseHandler::registerMouse;
    using VxPObjectTouchHandler::registerTouch;

    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        ++touches;
        return true;
    }
    void onTouchMoved(engine::Touch*, engine::Event*) override {}
    void onTouchEnded(engine::Touch*, engine::Event*) override {}
    void onMouseDown(engine::EventMouse*) override { ++presses; }

    int touches = 0;
    int presses = 0;
};

} // namespace

TEST_F(VxInputHandlerTest, RegisteringAgainReplacesTheHeldListeners)
{
    {
        // The inner block ends the handler's life before the second round of events.
        CountingHandler handler;
        handler.registerTouch(1);
        handler.registerTouch(1);
        handler.registerMouse(1);
        handler.registerMouse(1);
        touch(EventTouch::EventCode::BEGAN, 1, 1);
        mouse(EventMouse::MouseEventType::MOUSE_DOWN, EventMouse::BUTTON_LEFT, 0, 0);
        // Each kind was registered twice, so a second registration that added a listener instead
        // of replacing the first would give 2 here.
        EXPECT_EQ(handler.touches, 1);
        EXPECT_EQ(handler.presses, 1);
    }
    // The handler is gone and so are its listeners: nothing reaches it.
    touch(EventTouch::EventCode::BEGAN, 1, 1);
    // No counter is left to read; the test only needs both dispatches to get through without
    // calling into the destroyed handler.
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, EventMouse::BUTTON_LEFT, 0, 0);
}

TEST_F(VxInputHandlerTest, RecordsTouchesWithYFromTheTopEdge)
{
    VxInputHandler* input = VxInputHandler::getInstance();
    touch(EventTouch::EventCode::BEGAN, 100, 600);
    EXPECT_TRUE(input->hasTouch());
    EXPECT_EQ(input->startTouchPosition(), Vec2(100, 40));
    touch(EventTouch::EventCode::MOVED, 300, 640);
    EXPECT_EQ(input->startTouchPosition(), Vec2(100, 40));
    // The move to y 640 is the top edge, hence 0. The start position keeps the value from BEGAN.
    EXPECT_EQ(input->currentTouchPosition(), Vec2(300, 0));
    touch(EventTouch::EventCode::ENDED, 300, 640);
    EXPECT_FALSE(input->hasTouch());
    EXPECT_EQ(input->currentTouchPosition(), Vec2::ZERO);
}

TEST_F(VxInputHandlerTest, RecordsHeldButtonsAndTheCursor)
{
    VxInputHandler* input = VxInputHandler::getInstance();
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, EventMouse::BUTTON_RIGHT, 10, 20);
    // Pressed twice on purpose: the single release below must still leave no button held.
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, EventMouse::BUTTON_RIGHT, 10, 20);
    EXPECT_TRUE(input->isMouseButtonPressed(EventMouse::BUTTON_RIGHT));
    // Pressing does not move the recorded cursor.
    EXPECT_EQ(input->mousePosition(), Vec2::ZERO);
    mouse(EventMouse::MouseEventType::MOUSE_MOVE, EventMouse::BUTTON_UNSET, 10, 20);
    // The cursor's y is flipped against the height of 640: 640 - 20 = 620.
    EXPECT_EQ(input->mousePosition(), Vec2(10, 620));
    mouse(EventMouse::MouseEventType::MOUSE_UP, EventMouse::BUTTON_RIGHT, 10, 20);
    EXPECT_TRUE(input->pressedMouseButtons().empty());
}

TEST_F(VxInputHandlerTest, AFreshRecordAfterDestroyListensAlone)
{
    VxInputHandler::getInstance();
    // Left held when the record is destroyed, to show that the next record does not inherit it.
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, EventMouse::BUTTON_LEFT, 0, 0);
    VxInputHandler::destroyInstance();
    VxInputHandler* input = VxInputHandler::getInstance();
    EXPECT_TRUE(input->pressedMouseButtons().empty());
    // The destroyed record's listeners are gone: one press reaches one record.
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, EventMouse::BUTTON_LEFT, 0, 0);
    EXPECT_EQ(input->pressedMouseButtons().size(), 1u);
}
