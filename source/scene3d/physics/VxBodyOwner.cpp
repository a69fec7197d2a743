/*
 * Translates between the physics side and the game side of a 3D scene: from a Bullet object to its
 * owner record, from there to an entity or component, and from an entity to its physics world. A
 * lookup that finds nothing answers null, so callers test the result.
 */
#include "scene3d/physics/VxBodyOwner.h"

#include "behaviours/world3d/VxComponentCollision.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "components/VxComponent.h"
#include "components/VxCompound.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCc.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

const VxBodyOwner* VxBodyOwner::of(const btCollisionObject* object)
{
    return object != nullptr ? static_cast<const VxBodyOwner*>(object->getUserPointer()) : nullptr;
}

VxEntityCc* VxBodyOwner::owningEntity() const
{
    if (physics != nullptr) {
        return physics->ownerEntity();
    }
    if (entity != nullptr) {
        return entity;
    }
    // The cast answers null both for a missing parent and for a parent that is not an entity.
    return node != nullptr ? dynamic_cast<VxEntityCc*>(node->getParent()) : nullptr;
}

VxComponent* VxBodyOwner::component() const
{
    if (physics != nullptr) {
        return physics;
    }
    return collision;
}

VxEntityCc* VxBodyOwner::entityOf(const VxComponent* component)
{
    if (const auto* physics = dynamic_cast<const VxComponentPhysics3D*>(component)) {
        return physics->ownerEntity();
    }
    if (const auto* sensor = dynamic_cast<const VxComponentCollision*>(component)) {
        return sensor->ownerEntity();
    }
    return component != nullptr ? dynamic_cast<VxEntityCc*>(component->compound()) : nullptr;
}

VxDiscreteDynamicsWorld* VxBodyOwner::worldOf(const VxEntityCc* entity)
{
    // A null entity needs no test of its own: dynamic_cast of null is null.
    const auto* asset = dynamic_cast<const VxEntityAssetCc*>(entity);
    return asset != nullptr ? asset->physicsWorld() : nullptr;
}
