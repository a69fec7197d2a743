#pragma once

#include "behaviours/world3d/VxBodyMoverComponent.h"
#include "engine/math/Mat4.h"

// Steers its entity every frame toward the position and rotation last
// received on "Position" and "Rotation" (degrees), both relative to where
// the entity stood at init ("Affected Direction": the position is taken in
// the entity's starting frame). A dynamic or static body is steered with
// velocities (linear: the distance in physics units × "Force"; angular: the
// remaining turn's Euler angles in degrees, halved); without a body, or
// with a kinematic one, the node is put there directly. Without an owning
// entity it does nothing.
class VxComponentMove3D : public VxBodyMoverComponent {
public:
    void init() override;
    void update(float dt) override;
    void receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value) override;

    const engine::Vec3& targetPosition() const { return targetPosition_; }
    const engine::Vec3& targetRotation() const { return targetRotation_; }

private:
    VxComponentPhysics3D* physics_ = nullptr;
    bool initialised_ = false;
    engine::Mat4 startTransform_;
    engine::Vec3 startRotation_;
    engine::Vec3 targetPosition_;
    engine::Vec3 targetRotation_;
};
