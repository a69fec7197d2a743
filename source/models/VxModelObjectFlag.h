#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A checkpoint flag of a 2D world.
class VxModelObjectFlag : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectFlag)

public:
    explicit VxModelObjectFlag(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectFlag();
