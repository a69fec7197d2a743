/*
 * Wraps a callback as a listener for accelerometer readings.
 */
#include "engine/event/EventListenerAcceleration.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(const AccelerationCallback& callback)
{
    auto* listener = new EventListenerAcceleration;
    listener->onAccelerationEvent = callback;
    listener->autorelease();
    return listener;
}

void EventListenerAcceleration::onEvent(Event* event)
{
    if (!onAccelerationEvent)
        return;
    // The callback takes a non-const pointer, so it gets a local copy, valid only during the call.
    Acceleration acceleration = static_cast<EventAcceleration*>(event)->getAcceleration();
    onAccelerationEvent(&acceleration, event);
}

} // namespace engine
