#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelAsset.h"

#include <memory>
#include <string>

// An actor asset.
class VxModelAssetActor : public VxModelAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetActor)

public:
    explicit VxModelAssetActor(const std::string& name) : VxModelAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetActor();
