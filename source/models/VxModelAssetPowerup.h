#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxBaseModelAssetPowerup.h"

#include <memory>
#include <string>

// A power-up asset, coins and the other collectables of a 2D world.
class VxModelAssetPowerup : public VxBaseModelAssetPowerup {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetPowerup)

public:
    explicit VxModelAssetPowerup(const std::string& name) : VxBaseModelAssetPowerup(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetPowerup();
