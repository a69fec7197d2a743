#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A 3D model shown by an entity.
class VxModelComponentAnimation3D : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentAnimation3D)

public:
    explicit VxModelComponentAnimation3D(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentAnimation3D();
