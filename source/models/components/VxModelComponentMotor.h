#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A motor that turns a 2D object.
class VxModelComponentMotor : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMotor)

public:
    explicit VxModelComponentMotor(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMotor();
