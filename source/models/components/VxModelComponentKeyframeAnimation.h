#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Plays a keyframe animation on an entity.
class VxModelComponentKeyframeAnimation : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentKeyframeAnimation)

public:
    explicit VxModelComponentKeyframeAnimation(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentKeyframeAnimation();
