#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A unit placed in a 2D world: an enemy, a platform or a loose body.
class VxModelObjectAssetUnit : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAssetUnit)

public:
    explicit VxModelObjectAssetUnit(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAssetUnit();
