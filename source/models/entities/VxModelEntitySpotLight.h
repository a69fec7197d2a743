#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxBaseModelEntityLight.h"

#include <memory>
#include <string>

// A spot light of a 3D scene.
class VxModelEntitySpotLight : public VxBaseModelEntityLight {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntitySpotLight)

public:
    explicit VxModelEntitySpotLight(const std::string& name) : VxBaseModelEntityLight(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntitySpotLight();
