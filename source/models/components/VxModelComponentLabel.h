#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A text shown by an entity.
class VxModelComponentLabel : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentLabel)

public:
    explicit VxModelComponentLabel(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentLabel();
