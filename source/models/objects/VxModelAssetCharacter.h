#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelAssetCharacter.h"

#include <memory>
#include <string>

// A character asset, the player figure of a 2D world.
class VxModelAssetCharacter : public VxBaseModelAssetCharacter {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetCharacter)

public:
    explicit VxModelAssetCharacter(const std::string& name) : VxBaseModelAssetCharacter(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetCharacter();
