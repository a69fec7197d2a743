#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectParticles.h"

#include <memory>
#include <string>

// A particle effect object of a 2D world: the emitters of its generated base.
class VxModelObjectParticles : public VxBaseModelObjectParticles {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectParticles)

public:
    explicit VxModelObjectParticles(const std::string& name) : VxBaseModelObjectParticles(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectParticles();
