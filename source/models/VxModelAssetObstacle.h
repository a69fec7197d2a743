#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelAsset.h"

#include <memory>
#include <string>

// An obstacle asset: enemies, platforms and other units of a 2D world.
class VxModelAssetObstacle : public VxModelAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetObstacle)

public:
    explicit VxModelAssetObstacle(const std::string& name) : VxModelAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetObstacle();
