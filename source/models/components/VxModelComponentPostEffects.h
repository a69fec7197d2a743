#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The post-effects of a 3D scene.
class VxModelComponentPostEffects : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentPostEffects)

public:
    explicit VxModelComponentPostEffects(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentPostEffects();
