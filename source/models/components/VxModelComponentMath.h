#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Computes with the signals it receives.
class VxModelComponentMath : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMath)

public:
    explicit VxModelComponentMath(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMath();
