#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelAsset.h"

#include <memory>
#include <string>

// A power-up asset: coins and the other collectables of a 2D world.
class VxModelAssetPowerup : public VxModelAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetPowerup)

public:
    explicit VxModelAssetPowerup(const std::string& name) : VxModelAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetPowerup();
