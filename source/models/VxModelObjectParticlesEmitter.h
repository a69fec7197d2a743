#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// One emitter of a particle effect object.
class VxModelObjectParticlesEmitter : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectParticlesEmitter)

public:
    explicit VxModelObjectParticlesEmitter(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectParticlesEmitter();
