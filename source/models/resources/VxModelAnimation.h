#pragma once

#include "core/VxModelIdentity.h"
#include "models/resources/VxBaseModelAnimation.h"

#include <memory>
#include <string>

// A 2D animation made of frame objects.
class VxModelAnimation : public VxBaseModelAnimation {
    VX_DECLARE_MODEL_IDENTITY(VxModelAnimation)

public:
    explicit VxModelAnimation(const std::string& name) : VxBaseModelAnimation(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAnimation();
