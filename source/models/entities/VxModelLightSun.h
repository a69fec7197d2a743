#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxBaseModelEntityLight.h"

#include <memory>
#include <string>

// The directional sun light of a 3D scene.
class VxModelLightSun : public VxBaseModelEntityLight {
    VX_DECLARE_MODEL_IDENTITY(VxModelLightSun)

public:
    explicit VxModelLightSun(const std::string& name) : VxBaseModelEntityLight(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLightSun();
