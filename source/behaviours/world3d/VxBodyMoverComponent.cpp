/*
 * Finds the physics component that shares a container with a motion component, and guards the
 * velocities written to its Bullet body. Callers can chain findPhysics, bodyOf and the write
 * functions without null checks, since each accepts a missing result of the one before.
 */
#include "behaviours/world3d/VxBodyMoverComponent.h"

#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "components/VxCompound.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace {

bool isFinite(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace

VxComponentPhysics3D* VxBodyMoverComponent::findPhysics() const
{
    if (compound() == nullptr) {
        return nullptr;
    }
    for (VxComponent* component : compound()->components()) {
        if (auto* physics = dynamic_cast<VxComponentPhysics3D*>(component)) {
            return physics;
        }
    }
    return nullptr;
}

btRigidBody* VxBodyMoverComponent::bodyOf(const VxComponentPhysics3D* physics)
{
    return physics != nullptr ? physics->rigidBody() : nullptr;
}

void VxBodyMoverComponent::writeLinearVelocity(btRigidBody* body, const btVector3& velocity)
{
    // One infinite or NaN component rejects the whole vector, and the body keeps its previous
    // velocity.
    if (body != nullptr && isFinite(velocity)) {
        body->setLinearVelocity(velocity);
    }
}

void VxBodyMoverComponent::writeAngularVelocity(btRigidBody* body, const btVector3& velocity)
{
    if (body != nullptr && isFinite(velocity)) {
        body->setAngularVelocity(velocity);
    }
}
