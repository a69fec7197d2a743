/*
 * Passes a key event's code to the press or release callback, whichever fits; one that is not set
 * is skipped.
 */
#include "engine/event/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard;
    listener->autorelease();
    return listener;
}

void EventListenerKeyboard::onEvent(Event* event)
{
    auto* keyEvent = static_cast<EventKeyboard*>(event);
    const KeyCallback& callback = keyEvent->isPressed() ? onKeyPressed : onKeyReleased;
    if (callback)
        callback(keyEvent->getKeyCode(), event);
}

} // namespace engine
