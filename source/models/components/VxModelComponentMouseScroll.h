#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Signals the mouse wheel.
class VxModelComponentMouseScroll : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMouseScroll)

public:
    explicit VxModelComponentMouseScroll(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMouseScroll();
