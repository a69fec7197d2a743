#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Moves a 3D rigid body.
class VxModelComponentPhysics3DMove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentPhysics3DMove)

public:
    explicit VxModelComponentPhysics3DMove(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentPhysics3DMove();
