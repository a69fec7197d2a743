#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectGroup.h"

#include <memory>
#include <string>

// A layer that holds objects as children.
class VxModelObjectGroup : public VxBaseModelObjectGroup {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectGroup)

public:
    explicit VxModelObjectGroup(const std::string& name) : VxBaseModelObjectGroup(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectGroup();
