#pragma once

#include "components/VxGraphComponent.h"

// Places a position and rotation given relative to the scene path's anchor
// in the scene: every update it sends "Position Out" (the anchor plus the
// last "Position") and then "Rotation Out" (the last "Rotation" as script
// Euler angles; the anchor's own rotation is not applied). Without an
// owning entity or a scene path it sends nothing.
class VxComponentLevelPath : public VxGraphComponent {
public:
    void update(float dt) override;
    void receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value) override;

private:
    engine::Vec3 positionIn_;
    engine::Vec3 rotationIn_;
};
