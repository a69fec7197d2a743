#pragma once

#include "core/VxModelIdentity.h"
#include "models/resources/VxBaseModelSprite.h"

#include <memory>
#include <string>

// An image resource: one picture file of the game.
class VxModelSprite : public VxBaseModelSprite {
    VX_DECLARE_MODEL_IDENTITY(VxModelSprite)

public:
    explicit VxModelSprite(const std::string& name) : VxBaseModelSprite(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSprite();
