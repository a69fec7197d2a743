#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponentParticles.h"

#include <memory>
#include <string>

// A particle effect of an entity.
class VxModelComponentParticles : public VxBaseModelComponentParticles {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentParticles)

public:
    explicit VxModelComponentParticles(const std::string& name) : VxBaseModelComponentParticles(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentParticles();
