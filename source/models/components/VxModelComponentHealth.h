#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Health and lives of a 2D object.
class VxModelComponentHealth : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentHealth)

public:
    explicit VxModelComponentHealth(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentHealth();
