#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// An image resource: one picture file of the game.
class VxModelSprite : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSprite)

public:
    explicit VxModelSprite(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSprite();
