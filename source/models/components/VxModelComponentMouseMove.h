#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Signals mouse movement.
class VxModelComponentMouseMove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMouseMove)

public:
    explicit VxModelComponentMouseMove(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMouseMove();
