#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// An image made of frames: the sprites of a picture or of an animation.
class VxModelSpriteContainer : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSpriteContainer)

public:
    explicit VxModelSpriteContainer(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSpriteContainer();
