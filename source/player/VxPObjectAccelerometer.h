#pragma once

#include "engine/scene/Node.h"

// The tilt control: turns the device's accelerometer into movement of the
// 2D world's characters. Desktops have no accelerometer, so it never moves
// anything there. One instance, made on first use. Main thread only.
class VxPObjectAccelerometer : public engine::Node {
public:
    static VxPObjectAccelerometer* getInstance();
    // Deletes the instance when there is one.
    static void destroyInstance();

    ~VxPObjectAccelerometer() override;

private:
    VxPObjectAccelerometer() = default;
};
