#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A logic object of a 2D world: a transform without a picture.
class VxModelObjectLogic : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectLogic)

public:
    explicit VxModelObjectLogic(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectLogic();
