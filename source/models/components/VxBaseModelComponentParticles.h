#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The base of the particle effect model, with an identity of its own.
class VxBaseModelComponentParticles : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxBaseModelComponentParticles)

public:
    explicit VxBaseModelComponentParticles(const std::string& name) : VxModelComponent(name) {}
};
