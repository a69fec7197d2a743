#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A Gaussian blur of a 3D scene.
class VxModelComponentGaussianBlurEffect : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentGaussianBlurEffect)

public:
    explicit VxModelComponentGaussianBlurEffect(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentGaussianBlurEffect();
