#pragma once

#include "core/VxModelIdentity.h"
#include "models/resources/VxBaseModelSpriteContainer.h"

#include <memory>
#include <string>

// A sequence of images played as a frame animation.
class VxModelSpriteContainer : public VxBaseModelSpriteContainer {
    VX_DECLARE_MODEL_IDENTITY(VxModelSpriteContainer)

public:
    explicit VxModelSpriteContainer(const std::string& name) : VxBaseModelSpriteContainer(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSpriteContainer();
