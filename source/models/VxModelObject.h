#pragma once

#include "core/VxModelCompound.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// The base of the 2D objects placed on screens and in worlds.
class VxModelObject : public VxModelCompound {
    VX_DECLARE_MODEL_IDENTITY(VxModelObject)

public:
    explicit VxModelObject(const std::string& name) : VxModelCompound(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObject();
