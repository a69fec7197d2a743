#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxModelObjectButton.h"

#include <memory>
#include <string>

// An on-screen control button.
class VxModelObjectButtonControl : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonControl)

public:
    explicit VxModelObjectButtonControl(const std::string& name) : VxModelObjectButton(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonControl();
