#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponentShape.h"

#include <memory>
#include <string>

// A rigid body of the 3D physics world.
class VxModelComponentPhysics3D : public VxModelComponentShape {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentPhysics3D)

public:
    explicit VxModelComponentPhysics3D(const std::string& name) : VxModelComponentShape(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentPhysics3D();
