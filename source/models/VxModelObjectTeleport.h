#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A portal of a 2D world.
class VxModelObjectTeleport : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectTeleport)

public:
    explicit VxModelObjectTeleport(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectTeleport();
