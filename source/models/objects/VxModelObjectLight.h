#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectLight.h"

#include <memory>
#include <string>

// A light of a 2D world: the settings of its generated base.
class VxModelObjectLight : public VxBaseModelObjectLight {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectLight)

public:
    explicit VxModelObjectLight(const std::string& name) : VxBaseModelObjectLight(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectLight();
