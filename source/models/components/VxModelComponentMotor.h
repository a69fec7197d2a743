#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponentMotor.h"

#include <memory>
#include <string>

// A motor that moves and turns a 2D asset.
class VxModelComponentMotor : public VxBaseModelComponentMotor {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMotor)

public:
    explicit VxModelComponentMotor(const std::string& name) : VxBaseModelComponentMotor(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMotor();
