#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelAssetPowerup.h"

#include <memory>
#include <string>

// A power-up asset, coins and the other collectables of a 2D world.
class VxModelAssetPowerup : public VxBaseModelAssetPowerup {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetPowerup)

public:
    explicit VxModelAssetPowerup(const std::string& name) : VxBaseModelAssetPowerup(name) {}

    // Saves the 2D world's gameplay values (one push) and puts this
    // power-up's gameplay values in force.
    void applyGameplayOverrides() const;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetPowerup();
