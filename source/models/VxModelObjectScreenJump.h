#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// An object that jumps to another screen.
class VxModelObjectScreenJump : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectScreenJump)

public:
    explicit VxModelObjectScreenJump(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectScreenJump();
