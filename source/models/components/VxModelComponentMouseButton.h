#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Signals a mouse button.
class VxModelComponentMouseButton : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMouseButton)

public:
    explicit VxModelComponentMouseButton(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMouseButton();
