#pragma once

#include "scene3d/entities/VxEntityCc.h"

class VxEntityLightCc;

// A point light of a 3D scene: a light (child, kind 0) coloured by the
// model's "Color", with its "Intensity" and "Range", placed and turned with
// the entity node. The light shines only while the entity and every
// ancestor are visible (checked at each update). The twin is of the class
// "Point Light".
class VxEntityPointLightCc : public VxEntityCc {
public:
    // Not autoreleased (one reference for the caller).
    VxEntityPointLightCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxEntityPointLightCc() override;

    VxEntityLightCc* light() const { return light_; }

    // Keyframes, then the light's visibility.
    void update(float dt) override;
    // "Color", "Intensity" and "Range" reach the light; then the entity's own handling.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange change) override;

protected:
    // A light entity of the kind, without a twin.
    VxEntityPointLightCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene, int kind);
    virtual void applyLightModel();

private:
    VxEntityLightCc* light_ = nullptr;
};
