#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Sends what it receives again after a delay.
class VxModelComponentDelay : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentDelay)

public:
    explicit VxModelComponentDelay(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentDelay();
