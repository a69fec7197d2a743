#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Drives a value along an animation curve.
class VxModelComponentAnimationCurve : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentAnimationCurve)

public:
    explicit VxModelComponentAnimationCurve(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentAnimationCurve();
