#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A power-up placed in a 2D world.
class VxModelObjectAssetPowerup : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAssetPowerup)

public:
    explicit VxModelObjectAssetPowerup(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAssetPowerup();
