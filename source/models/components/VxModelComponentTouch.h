#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Signals touches of its entity.
class VxModelComponentTouch : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentTouch)

public:
    explicit VxModelComponentTouch(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentTouch();
