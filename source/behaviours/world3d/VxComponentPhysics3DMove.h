#pragma once

#include "behaviours/world3d/VxBodyMoverComponent.h"

// Pushes its entity's rigid body: a vector on "Linear Velocity" or
// "Angular Velocity" replaces that velocity at once; true on "Enabled" starts
// a timed push of "Linear Velocity" for "Duration" seconds (at least one
// update), which sets the axes the push names and keeps the others, and
// false stops it. With "Affected Direction" linear velocities are turned by
// the entity's rotation. The enabled flag is set while the push runs.
// Without an owning entity, a physics component or a body it does nothing.
class VxComponentPhysics3DMove : public VxBodyMoverComponent {
public:
    void update(float dt) override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    void receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value) override;

    float remaining() const { return remaining_; }

private:
    // The body of the entity's physics component (looked up once), or null.
    btRigidBody* body();
    engine::Vec3 turned(const engine::Vec3& velocity) const;

    VxComponentPhysics3D* physics_ = nullptr;
    bool lookedUp_ = false;
    float remaining_ = 0.0f;
};
