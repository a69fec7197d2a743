#pragma once

#include "engine/event/EventAcceleration.h"
#include "engine/event/EventListener.h"

#include <functional>

namespace engine {

// Receives accelerometer readings (never on a desktop, which has no
// accelerometer).
class EventListenerAcceleration : public EventListener {
public:
    using AccelerationCallback = std::function<void(Acceleration*, Event*)>;

    // A new listener calling the callback, autoreleased.
    static EventListenerAcceleration* create(const AccelerationCallback& callback);

    AccelerationCallback onAccelerationEvent;

protected:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}
    void onEvent(Event* event) override;
};

} // namespace engine
