#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A sound resource.
class VxModelSound : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSound)

public:
    explicit VxModelSound(const std::string& name) : VxModel(name) {}

    // DATA/sounds/VxModelSound_ID<id>.mp3.
    virtual std::string filePath() const;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSound();
