#pragma once

class btCollisionObject;
class VxComponent;
class VxComponentCollision;
class VxComponentPhysics3D;
class VxDiscreteDynamicsWorld;
class VxEntityCc;

namespace engine {
class Node;
}

// The record every collision object of a 3D scene's world carries as its
// Bullet user pointer: who holds the object. One field is set: a sensor's
// collision component, a rigid body's physics component, a level path
// shape's node (whose parent is its entity) or the entity whose own body it
// is (the ground). The record lives inside its holder, as long as it.
//
// Readers treat a missing record as an empty one.
struct VxBodyOwner {
    VxComponentCollision* collision = nullptr;
    VxComponentPhysics3D* physics = nullptr;
    engine::Node* node = nullptr;
    VxEntityCc* entity = nullptr;

    // The record of a collision object (null without one).
    static const VxBodyOwner* of(const btCollisionObject* object);

    // The entity the object belongs to: the physics component's entity, else
    // the entity, else the node's parent when that is an entity.
    VxEntityCc* owningEntity() const;
    // The physics component when set, else the collision component.
    VxComponent* component() const;

    // The entity whose container holds the component (null outside an
    // entity's container). Physics and collision components answer the
    // entity they were attached to, also while it is being destroyed.
    static VxEntityCc* entityOf(const VxComponent* component);
    // The physics world of the asset entity (null for another entity, or
    // without one).
    static VxDiscreteDynamicsWorld* worldOf(const VxEntityCc* entity);
};
