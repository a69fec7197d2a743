#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponentParticles.h"

#include <memory>
#include <string>

// A 3D particle effect next to its entity. Its kind test also accepts its
// base.
class VxModelComponentParticles : public VxBaseModelComponentParticles {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentParticles)

public:
    explicit VxModelComponentParticles(const std::string& name) : VxBaseModelComponentParticles(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentParticles();
