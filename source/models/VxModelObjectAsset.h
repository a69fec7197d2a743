#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObject.h"

#include <memory>
#include <string>

// A 2D object made from an asset.
class VxModelObjectAsset : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAsset)

public:
    explicit VxModelObjectAsset(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAsset();
