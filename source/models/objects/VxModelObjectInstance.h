#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectInstance.h"

#include <memory>
#include <string>

// An object that repeats another object.
class VxModelObjectInstance : public VxBaseModelObjectInstance {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectInstance)

public:
    explicit VxModelObjectInstance(const std::string& name) : VxBaseModelObjectInstance(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectInstance();
