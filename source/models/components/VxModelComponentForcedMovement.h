#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The forced movement of a 2D character.
class VxModelComponentForcedMovement : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentForcedMovement)

public:
    explicit VxModelComponentForcedMovement(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentForcedMovement();
