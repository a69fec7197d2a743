#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectManipulator.h"

#include <memory>
#include <string>

// An object driven by the device tilt.
class VxModelObjectAccelerometer : public VxModelObjectManipulator {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAccelerometer)

public:
    explicit VxModelObjectAccelerometer(const std::string& name) : VxModelObjectManipulator(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAccelerometer();
