/*
 * Computes a target place from the entity's transform captured at init and the last received
 * offsets, then closes the gap to it. Updates do nothing until init has stored that starting
 * transform. A simulated body gets velocities that shrink as it nears the target, while other
 * entities are set to the target at once.
 */
#include "behaviours/world3d/VxComponentMove3D.h"

#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCc.h"

#include <btBulletDynamicsCommon.h>

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr double kPhysicsUnitsPerNodeUnit = 0.02;

} // namespace

void VxComponentMove3D::init()
{
    VxEntityCc* entity = entityNode();
    if (entity == nullptr) {
        return;
    }
    physics_ = findPhysics();
    startTransform_ = entity->getNodeToParentTransform();
    startRotation_ = entity->getRotation3D();
    initialised_ = true;
}

void VxComponentMove3D::receiveVec3(VxComponent*, VxBaseAttribute* target, engine::Vec3 value)
{
    if (isPort(target, "Position")) {
        targetPosition_ = value;
    } else if (isPort(target, "Rotation")) {
        targetRotation_ = value;
    }
}

void VxComponentMove3D::update(float)
{
    VxEntityCc* entity = entityNode();
    if (entity == nullptr || !initialised_) {
        return;
    }
    engine::Quaternion start;
    startTransform_.getRotation(&start);
    engine::Mat4 turn = engine::Mat4::IDENTITY;
    turn.rotateX(targetRotation_.x * kRadiansPerDegree);
    turn.rotateY(targetRotation_.y * kRadiansPerDegree);
    turn.rotateZ(targetRotation_.z * kRadiansPerDegree);
    engine::Quaternion delta;
    turn.getRotation(&delta);
    const engine::Quaternion rotation = start * delta;

    // With a start at (10, 0, 0) turned 90 degrees about Z, a target of (5, 0, 0) gives (10, 5, 0)
    // in the starting frame and (15, 0, 0) otherwise.
    const engine::Vec3 position = boolSetting("Affected Direction")
                                      ? startTransform_.transformPoint(targetPosition_)
                                      : startTransform_.getTranslation() + targetPosition_;

    btRigidBody* body = bodyOf(physics_);
    if (body == nullptr || (body->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0) {
        entity->setPosition3D(position);
        entity->setRotationQuat(rotation);
        return;
    }
    const double force = floatSetting("Force", 10.0f);
    const btVector3& at = body->getWorldTransform().getOrigin();
    // A target of 100 node units is 2 physics units; with the body at 1.5 and a force of 10 the
    // velocity is 5.
    const auto axis = [&](float target, btScalar current) {
        return static_cast<btScalar>((target * kPhysicsUnitsPerNodeUnit - current) * force);
    };
    writeLinearVelocity(body, btVector3(axis(position.x, at.x()), axis(position.y, at.y()), axis(position.z, at.z())));
    engine::Quaternion current = entity->getRotationQuat();
    // Multiplying by the inverse leaves only the turn still to make, so at the target the angular
    // velocity is zero.
    current.inverse();
    const engine::Vec3 turnLeft = quaternionToEuler(rotation * current) * 0.5f;
    writeAngularVelocity(body, btVector3(turnLeft.x, turnLeft.y, turnLeft.z));
}
