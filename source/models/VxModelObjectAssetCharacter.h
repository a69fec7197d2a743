#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A character placed in a 2D world.
class VxModelObjectAssetCharacter : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAssetCharacter)

public:
    explicit VxModelObjectAssetCharacter(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAssetCharacter();
