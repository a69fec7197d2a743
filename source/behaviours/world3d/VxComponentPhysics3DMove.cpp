/*
 * Turns graph inputs into velocity writes on a Bullet rigid body, along two paths. A received
 * vector is written at once, whether or not the component is enabled, while an enabling bool loads
 * a countdown that update() runs down as it writes the configured vector. On both paths body()
 * comes first, because turned() relies on the owning entity that body() has checked for.
 */
#include "behaviours/world3d/VxComponentPhysics3DMove.h"

#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "engine/math/Mat4.h"
#include "scene3d/entities/VxEntityCc.h"

#include <btBulletDynamicsCommon.h>

btRigidBody* VxComponentPhysics3DMove::body()
{
    if (entityNode() == nullptr) {
        return nullptr;
    }
    // The flag, not the pointer, marks the search as done, so a search that found nothing is not
    // repeated.
    if (!lookedUp_) {
        physics_ = findPhysics();
        lookedUp_ = true;
    }
    return bodyOf(physics_);
}

engine::Vec3 VxComponentPhysics3DMove::turned(const engine::Vec3& velocity) const
{
    if (!boolSetting("Affected Direction")) {
        return velocity;
    }
    return engine::Mat4::createRotation(entityNode()->getRotationQuat()).transformPoint(velocity);
}

void VxComponentPhysics3DMove::receiveBool(VxComponent*, VxBaseAttribute* target, bool value)
{
    if (isPort(target, "Enabled")) {
        setEnabled(value);
        // Another true while the push runs restarts the countdown.
        remaining_ = floatSetting("Duration");
    }
}

void VxComponentPhysics3DMove::receiveVec3(VxComponent*, VxBaseAttribute* target, engine::Vec3 value)
{
    const bool angular = isPort(target, "Angular Velocity");
    if (!angular && !isPort(target, "Linear Velocity")) {
        return;
    }
    btRigidBody* rigidBody = body();
    if (rigidBody == nullptr) {
        return;
    }
    if (angular) {
        writeAngularVelocity(rigidBody, btVector3(value.x, value.y, value.z));
        return;
    }
    const engine::Vec3 v = turned(value);
    writeLinearVelocity(rigidBody, btVector3(v.x, v.y, v.z));
}

void VxComponentPhysics3DMove::update(float dt)
{
    if (!isEnabled()) {
        return;
    }
    if (btRigidBody* rigidBody = body()) {
        const engine::Vec3 v = turned(vectorSetting("Linear Velocity"));
        const btVector3 current = rigidBody->getLinearVelocity();
        // Zero means "keep this axis", tested after the turn: (0, 5, 0) over a current (2, -1, 3)
        // writes (2, 5, 3).
        writeLinearVelocity(rigidBody, btVector3(v.x != 0.0f ? v.x : current.x(), v.y != 0.0f ? v.y : current.y(),
                                                 v.z != 0.0f ? v.z : current.z()));
    }
    remaining_ -= dt;
    if (remaining_ <= 0.0f) {
        setEnabled(false);
    }
}
