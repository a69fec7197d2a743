#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The slide of a 2D character.
class VxModelComponentSlide : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSlide)

public:
    explicit VxModelComponentSlide(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSlide();
