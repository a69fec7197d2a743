/*
 * Keeps the latest pointer state from touch and mouse callbacks so that it can be read between
 * events. getInstance creates the handler and registers both listeners; the callbacks then update
 * the stored state, turning positions to y-down through flipped.
 */
#include "player/input/VxInputHandler.h"

#include "engine/director/Director.h"
#include "engine/event/EventMouse.h"
#include "engine/event/Touch.h"

namespace {

VxInputHandler* s_instance = nullptr;

// Engine positions (y up from the bottom) as the record keeps them: y down
// from the top edge of the window.
engine::Vec2 flipped(const engine::Vec2& position)
{
    // With a window 640 high, an engine y of 600 is stored as 40. The height is read anew for each
    // position.
    return engine::Vec2(position.x, engine::Director::getInstance()->getWinSize().height - position.y);
}

} // namespace

VxInputHandler* VxInputHandler::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new VxInputHandler();
        s_instance->registerTouch(1);
        s_instance->registerMouse(1);
    }
    return s_instance;
}

void VxInputHandler::destroyInstance()
{
    // The pointer is cleared before the delete, so the destructor's own check finds nothing left
    // to clear.
    VxInputHandler* instance = s_instance;
    s_instance = nullptr;
    delete instance;
}

// The bases then remove the mouse listener, then the touch listener.
VxInputHandler::~VxInputHandler()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

bool VxInputHandler::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    m_hasTouch = true;
    m_startTouchPosition = flipped(touch->getLocation());
    m_currentTouchPosition = m_startTouchPosition;
    return true;
}

void VxInputHandler::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    m_currentTouchPosition = flipped(touch->getLocation());
}

void VxInputHandler::onTouchEnded(engine::Touch*, engine::Event*)
{
    m_hasTouch = false;
    // Zero is also a valid corner position, so a reader needs hasTouch to tell it from no touch.
    m_startTouchPosition = engine::Vec2::ZERO;
    m_currentTouchPosition = engine::Vec2::ZERO;
}

void VxInputHandler::onMouseDown(engine::EventMouse* event)
{
    m_pressedMouseButtons.insert(event->getMouseButton());
}

void VxInputHandler::onMouseUp(engine::EventMouse* event)
{
    m_pressedMouseButtons.erase(event->getMouseButton());
}

void VxInputHandler::onMouseMove(engine::EventMouse* event)
{
    m_mousePosition = flipped(event->getLocation());
}
