#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObject.h"

#include <memory>
#include <string>

// A text label object.
class VxModelObjectLabel : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectLabel)

public:
    explicit VxModelObjectLabel(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectLabel();
