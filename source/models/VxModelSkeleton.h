#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A skeleton resource of 3D animation.
class VxModelSkeleton : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSkeleton)

public:
    explicit VxModelSkeleton(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSkeleton();
