#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxBaseModelEntityLight.h"

#include <memory>
#include <string>

// A spot light of a 3D scene: the light base, then "Range" (50, at least 0)
// and "Cut Off Angle" (45, 0 .. 180).
class VxModelEntitySpotLight : public VxBaseModelEntityLight {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntitySpotLight)

public:
    explicit VxModelEntitySpotLight(const std::string& name);
    VxModelEntitySpotLight(const VxModelEntitySpotLight& source);

    float range() const;
    float cutOffAngle() const;

private:
    VxAttributeFloat* m_range = nullptr;
    VxAttributeFloat* m_cutOffAngle = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntitySpotLight();
