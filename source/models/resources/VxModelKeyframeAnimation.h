#pragma once

#include "core/VxModelIdentity.h"
#include "models/resources/VxBaseModelKeyframeAnimation.h"

#include <memory>
#include <string>

// A 3D keyframe animation file.
class VxModelKeyframeAnimation : public VxBaseModelKeyframeAnimation {
    VX_DECLARE_MODEL_IDENTITY(VxModelKeyframeAnimation)

public:
    explicit VxModelKeyframeAnimation(const std::string& name) : VxBaseModelKeyframeAnimation(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelKeyframeAnimation();
