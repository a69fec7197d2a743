#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxBaseModelEntityLight.h"

#include <memory>
#include <string>

// A point light of a 3D scene.
class VxModelEntityPointLight : public VxBaseModelEntityLight {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityPointLight)

public:
    explicit VxModelEntityPointLight(const std::string& name) : VxBaseModelEntityLight(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityPointLight();
