#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxBaseModelObjectButtonPowerup.h"

#include <memory>
#include <string>

// A button that uses a power-up from the inventory.
class VxModelObjectButtonPowerup : public VxBaseModelObjectButtonPowerup {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonPowerup)

public:
    explicit VxModelObjectButtonPowerup(const std::string& name) : VxBaseModelObjectButtonPowerup(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonPowerup();
