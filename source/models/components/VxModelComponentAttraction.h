#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Pulls entities towards its own.
class VxModelComponentAttraction : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentAttraction)

public:
    explicit VxModelComponentAttraction(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentAttraction();
