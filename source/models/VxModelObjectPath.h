#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A path that objects follow.
class VxModelObjectPath : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectPath)

public:
    explicit VxModelObjectPath(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectPath();
