#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Measures the distance between entities.
class VxModelComponentDistance : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentDistance)

public:
    explicit VxModelComponentDistance(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentDistance();
