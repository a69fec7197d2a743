#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponentIsoJump.h"

#include <memory>
#include <string>

// The ghost jump of a 2D character.
class VxModelComponentIsoJump : public VxBaseModelComponentIsoJump {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentIsoJump)

public:
    explicit VxModelComponentIsoJump(const std::string& name) : VxBaseModelComponentIsoJump(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentIsoJump();
