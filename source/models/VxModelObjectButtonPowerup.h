#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectButton.h"

#include <memory>
#include <string>

// A button that uses a power-up from the inventory.
class VxModelObjectButtonPowerup : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonPowerup)

public:
    explicit VxModelObjectButtonPowerup(const std::string& name) : VxModelObjectButton(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonPowerup();
