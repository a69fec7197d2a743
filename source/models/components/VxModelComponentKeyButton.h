#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Signals a keyboard key.
class VxModelComponentKeyButton : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentKeyButton)

public:
    explicit VxModelComponentKeyButton(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentKeyButton();
