#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Plays a sound.
class VxModelComponentSound : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSound)

public:
    explicit VxModelComponentSound(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSound();
