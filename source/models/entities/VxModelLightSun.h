#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxBaseModelEntityLight.h"

#include <memory>
#include <string>

// The directional sun light of a 3D scene, which also carries the scene's
// ambient colour and shadow settings. Its light colour is the light base's
// colour under the name "Light Color" (a "Color" read from a file is not
// its colour); then come "Intensity", "Ambient Color" (0, 0, 0, 255),
// "Shadow Distance" (2500) and "Shadow Intensity" (0.65, 0 .. 3).
class VxModelLightSun : public VxBaseModelEntityLight {
    VX_DECLARE_MODEL_IDENTITY(VxModelLightSun)

public:
    explicit VxModelLightSun(const std::string& name);
    VxModelLightSun(const VxModelLightSun& source);

    engine::Color4F ambientColor() const;
    float shadowDistance() const;
    float shadowIntensity() const;

private:
    VxAttributeColor* m_ambientColor = nullptr;
    VxAttributeFloat* m_shadowDistance = nullptr;
    VxAttributeFloat* m_shadowIntensity = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLightSun();
