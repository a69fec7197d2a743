#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxBaseModelEntityLight.h"

#include <memory>
#include <string>

// A point light of a 3D scene: the light base, then "Range" (10, at least 0).
class VxModelEntityPointLight : public VxBaseModelEntityLight {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityPointLight)

public:
    explicit VxModelEntityPointLight(const std::string& name);
    VxModelEntityPointLight(const VxModelEntityPointLight& source);

    float range() const;

private:
    VxAttributeFloat* m_range = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityPointLight();
