#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A keyframe animation resource.
class VxModelKeyframeAnimation : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelKeyframeAnimation)

public:
    explicit VxModelKeyframeAnimation(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelKeyframeAnimation();
