#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A 2D animation shown by an entity.
class VxModelComponentAnimation : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentAnimation)

public:
    explicit VxModelComponentAnimation(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentAnimation();
