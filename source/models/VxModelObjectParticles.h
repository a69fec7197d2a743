#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A particle effect object.
class VxModelObjectParticles : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectParticles)

public:
    explicit VxModelObjectParticles(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectParticles();
