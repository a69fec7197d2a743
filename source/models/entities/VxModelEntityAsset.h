#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

// A 3D entity made from an asset.
class VxModelEntityAsset : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityAsset)

public:
    explicit VxModelEntityAsset(const std::string& name) : VxModelEntity(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityAsset();
