#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The advanced movement of a 2D object.
class VxModelComponentMove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMove)

public:
    explicit VxModelComponentMove(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMove();
