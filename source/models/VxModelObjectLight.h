#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A light of a 2D world.
class VxModelObjectLight : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectLight)

public:
    explicit VxModelObjectLight(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectLight();
