#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A sound resource: a sound effect or a piece of music.
class VxModelSound : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSound)

public:
    explicit VxModelSound(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSound();
