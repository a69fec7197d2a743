#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelAssetObstacle.h"

#include <memory>
#include <string>

// An obstacle or enemy asset.
class VxModelAssetObstacle : public VxBaseModelAssetObstacle {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetObstacle)

public:
    explicit VxModelAssetObstacle(const std::string& name) : VxBaseModelAssetObstacle(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetObstacle();
