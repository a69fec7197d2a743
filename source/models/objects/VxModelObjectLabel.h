#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectLabel.h"

#include <memory>
#include <string>

// A text label object.
class VxModelObjectLabel : public VxBaseModelObjectLabel {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectLabel)

public:
    explicit VxModelObjectLabel(const std::string& name) : VxBaseModelObjectLabel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectLabel();
