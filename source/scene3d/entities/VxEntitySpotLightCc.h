#pragma once

#include "scene3d/entities/VxEntityPointLightCc.h"

// A spot light: a point light (kind 2) that shines along the entity's -z
// within its "Cut Off Angle". The twin is of the class "Spot Light".
class VxEntitySpotLightCc : public VxEntityPointLightCc {
public:
    // Not autoreleased (one reference for the caller).
    VxEntitySpotLightCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxEntitySpotLightCc() override;

protected:
    void applyLightModel() override;
};
