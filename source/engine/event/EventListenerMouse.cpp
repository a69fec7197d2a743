/*
 * Routes each mouse event to the callback for its kind.
 */
#include "engine/event/EventListenerMouse.h"

namespace engine {

EventListenerMouse* EventListenerMouse::create()
{
    auto* listener = new EventListenerMouse;
    listener->autorelease();
    return listener;
}

void EventListenerMouse::onEvent(Event* event)
{
    auto* mouseEvent = static_cast<EventMouse*>(event);
    // Points at the chosen member, which avoids copying a std::function per event.
    const MouseCallback* callback = nullptr;
    switch (mouseEvent->getMouseEventType()) {
    case EventMouse::MouseEventType::MOUSE_DOWN:
        callback = &onMouseDown;
        break;
    case EventMouse::MouseEventType::MOUSE_UP:
        callback = &onMouseUp;
        break;
    case EventMouse::MouseEventType::MOUSE_MOVE:
        callback = &onMouseMove;
        break;
    case EventMouse::MouseEventType::MOUSE_SCROLL:
        callback = &onMouseScroll;
        break;
    case EventMouse::MouseEventType::MOUSE_NONE:
        break;
    }
    // The pointer stays null for MOUSE_NONE; the second test skips an unset callback, as calling
    // an empty std::function throws.
    if (callback && *callback)
        (*callback)(mouseEvent);
}

} // namespace engine
