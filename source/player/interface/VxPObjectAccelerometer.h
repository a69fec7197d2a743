#pragma once

#include "player/interface/VxPObjectManipulator.h"

namespace engine {
class Event;
class EventListenerAcceleration;
struct Acceleration;
} // namespace engine

// The tilt control: turns the device's accelerometer readings into movement
// of the 2D world's characters ("kControlTypeMove") or into leaning them
// left and right (any other control type, landscape games only). Without a
// model it ignores the readings; each screen with a tilt-control model gives
// it that model. Desktops have no accelerometer, so nothing reaches it there
// but the events a caller dispatches itself. One instance, made on first
// use, listening from then on. Main thread only.
class VxPObjectAccelerometer : public VxPObjectManipulator {
public:
    static VxPObjectAccelerometer* getInstance();
    // Deletes the instance when there is one.
    static void destroyInstance();

    ~VxPObjectAccelerometer() override;

    void onAcceleration(engine::Acceleration* acceleration, engine::Event* event);

private:
    VxPObjectAccelerometer();

    engine::EventListenerAcceleration* m_accelerationListener = nullptr;
};
