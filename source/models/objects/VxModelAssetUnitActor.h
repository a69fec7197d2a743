#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelAsset.h"

#include <memory>
#include <string>

// An asset for units with actor behaviour.
class VxModelAssetUnitActor : public VxModelAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetUnitActor)

public:
    explicit VxModelAssetUnitActor(const std::string& name) : VxModelAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetUnitActor();
