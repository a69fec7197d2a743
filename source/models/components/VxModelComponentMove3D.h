#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Moves a 3D entity.
class VxModelComponentMove3D : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMove3D)

public:
    explicit VxModelComponentMove3D(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMove3D();
