#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A 2D object that stands for a 3D entity.
class VxModelObjectEntityProxy : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectEntityProxy)

public:
    explicit VxModelObjectEntityProxy(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectEntityProxy();
