#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Simple colour effects of a 3D scene.
class VxModelComponentSimpleEffects : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSimpleEffects)

public:
    explicit VxModelComponentSimpleEffects(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSimpleEffects();
