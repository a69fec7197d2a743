#pragma once

#include "engine/event/Event.h"

namespace engine {

// A reading of the device's accelerometer, in g along each axis.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Sent when the device has an accelerometer; desktops have none, so nothing
// sends it there.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::ACCELERATION), _acceleration(acceleration)
    {
    }

    const Acceleration& getAcceleration() const { return _acceleration; }

private:
    Acceleration _acceleration;
};

} // namespace engine
