#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The damage a 2D object deals.
class VxModelComponentDamage : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentDamage)

public:
    explicit VxModelComponentDamage(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentDamage();
