#pragma once

#include "core/VxModelCompound.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// The base of the game assets: what objects and entities are made from.
class VxModelAsset : public VxModelCompound {
    VX_DECLARE_MODEL_IDENTITY(VxModelAsset)

public:
    explicit VxModelAsset(const std::string& name) : VxModelCompound(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAsset();
