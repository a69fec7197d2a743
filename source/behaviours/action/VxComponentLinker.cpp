/*
 * Reparents a received entity under the owning entity without a visible jump. The entity's
 * transform relative to its new parent is worked out first, then the parents are switched, and
 * last the transform is written back as position, rotation and scale.
 */
#include "behaviours/action/VxComponentLinker.h"

#include "core/VxLog.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "scene3d/entities/VxEntityCc.h"

void VxComponentLinker::receiveEntity(VxComponent*, VxBaseAttribute*, VxEntityCc* value)
{
    VxEntityCc* owner = owningEntity();
    if (owner == nullptr || value == nullptr) {
        return;
    }
    // The walk starts at the owner itself, so this one loop catches both the owner and its
    // ancestors.
    for (const engine::Node* node = owner; node != nullptr; node = node->getParent()) {
        if (node == value) {
            log("[VxComponentLinker] an entity cannot be linked under itself or its own descendant");
            return;
        }
    }
    // This has to be taken before the entity leaves its old parent, as its world transform depends
    // on that parent. For an unrotated, unscaled owner at x = 10 and an entity at x = 13, the
    // local x is 3.
    const engine::Mat4 local = owner->getNodeToWorldTransform().getInversed() * value->getNodeToWorldTransform();
    // Kept alive between its old parent and the new one, which takes it as
    // it is (no clean-up of its actions and schedules).
    value->retain();
    if (engine::Node* parent = value->getParent()) {
        parent->removeChild(value, false);
    }
    owner->addChild(value);
    value->release();
    engine::Vec3 scale;
    engine::Quaternion rotation;
    engine::Vec3 translation;
    local.decompose(&scale, &rotation, &translation);
    value->setPosition3D(translation);
    value->setRotationQuat(rotation);
    value->setScaleX(scale.x);
    value->setScaleY(scale.y);
    value->setScaleZ(scale.z);
}
