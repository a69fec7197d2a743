#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A 2D frame animation resource.
class VxModelAnimation : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelAnimation)

public:
    explicit VxModelAnimation(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAnimation();
