/*
 * Ties two entities together with a Bullet joint and keeps the joint, the entities' lists and the
 * linker's own pointers in step as bodies come and go. Two pairs are tracked: the stored pair,
 * which the next build will join, and the attached pair, which the last built joint joined; they
 * can differ between setEntities and buildJoint. Settings flow from the model through the
 * constructor and applyLaying into the public fields, which buildJoint reads. followBodies builds
 * again as bodies leave or enter the world, and forget and detach unwind the links.
 */
#include "scene3d/entities/VxEntityLinkerCc.h"

#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "components/VxCompound.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "models/components/VxModelComponent.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityLinker.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"
#include "script/VxScriptClassTable.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

bool isFinite(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

VxComponentPhysics3D* physicsOf(VxEntityCc* entity)
{
    auto* container = dynamic_cast<VxCompound*>(entity);
    return container != nullptr ? dynamic_cast<VxComponentPhysics3D*>(container->physics3DComponent()) : nullptr;
}

// Bullet tags each constraint with its type, so the tag vouches for the static_cast. The motor
// methods ask the constraint because the type setting may have been changed since the joint was
// built.
btHingeConstraint* asHinge(btTypedConstraint* constraint)
{
    return constraint != nullptr && constraint->getConstraintType() == HINGE_CONSTRAINT_TYPE
               ? static_cast<btHingeConstraint*>(constraint)
               : nullptr;
}

} // namespace

VxEntityLinkerCc::VxEntityLinkerCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityCc(model, scene)
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kLinker, this);
    const std::shared_ptr<VxModelEntityLinker> linker = modelCast<VxModelEntityLinker>(model);
    if (!linker) {
        return;
    }
    type = linker->type();
    const engine::Vec3 anchor = linker->position();
    position = btVector3(anchor.x, anchor.y, anchor.z);
    const std::string axis = linker->hingeAxis();
    if (axis == "kX") {
        hingeAxis = btVector3(1.0f, 0.0f, 0.0f);
    } else if (axis == "kY") {
        hingeAxis = btVector3(0.0f, 1.0f, 0.0f);
    } else if (axis == "kZ") {
        hingeAxis = btVector3(0.0f, 0.0f, 1.0f);
    }
}

VxEntityLinkerCc::~VxEntityLinkerCc()
{
    releaseJsObject();
    detach();
    for (VxEntityCc* entity : {entityA_, entityB_}) {
        if (entity != nullptr) {
            entity->removeDestroyListeners(this);
        }
    }
}

// Only the stored pair changes here. A joint built earlier goes on holding its attached pair until
// buildJoint replaces it, and the linker stays listed with both pairs meanwhile. Null is accepted
// for either end.
void VxEntityLinkerCc::setEntities(VxEntityCc* entityA, VxEntityCc* entityB)
{
    for (VxEntityCc* entity : {entityA_, entityB_}) {
        if (entity != nullptr) {
            entity->removeDestroyListeners(this);
        }
    }
    entityA_ = entityA;
    entityB_ = entityB;
    for (VxEntityCc* entity : {entityA_, entityB_}) {
        if (entity != nullptr) {
            entity->addDestroyListener(this, [this](VxEntityCc* dying) { forget(dying); });
        }
    }
    keepWithEntities();
}

// Brings keptBy_ in line with the four pointers, so it has to run after each change of them. Its
// listeners use the address of keptBy_ as their key, apart from the this key of setEntities, so
// that dropping one kind leaves the other in place.
void VxEntityLinkerCc::keepWithEntities()
{
    const VxEntityCc* const joined[] = {entityA_, entityB_, attachedA_, attachedB_};
    const auto joins = [&joined](const VxEntityCc* entity) {
        return std::find(std::begin(joined), std::end(joined), entity) != std::end(joined);
    };
    for (auto kept = keptBy_.begin(); kept != keptBy_.end();) {
        if (joins(*kept)) {
            ++kept;
            continue;
        }
        (*kept)->removeLinker(this);
        (*kept)->removeDestroyListeners(&keptBy_);
        kept = keptBy_.erase(kept);
    }
    for (VxEntityCc* entity : {entityA_, entityB_, attachedA_, attachedB_}) {
        // The same entity can sit in two slots: after a build the four hold A, B, A, B, and this
        // search makes that two entries, not four.
        if (entity == nullptr || std::find(keptBy_.begin(), keptBy_.end(), entity) != keptBy_.end()) {
            continue;
        }
        keptBy_.push_back(entity);
        entity->addLinker(this);
        // Its list goes with it.
        entity->addDestroyListener(&keptBy_, [this](VxEntityCc* gone) {
            keptBy_.erase(std::remove(keptBy_.begin(), keptBy_.end(), gone), keptBy_.end());
        });
    }
}

// Both ends must be non-null here, since they are dereferenced without a check, unlike in
// setEntities.
void VxEntityLinkerCc::link(VxEntityCc* entityA, VxEntityCc* entityB)
{
    setEntities(entityA, entityB);
    entityA->addLinkedEntity(entityB);
    entityB->addLinkedEntity(entityA);
}

void VxEntityLinkerCc::applyLaying(const engine::Mat4& laying)
{
    // The matrix's columns are the section's axes; Bullet's rows.
    const float* m = laying.m;
    const btTransform place(btMatrix3x3(m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10]),
                            btVector3(m[12], m[13], m[14]) / kNodeUnitsPerModelUnit);
    // The anchor takes the whole transform, the axis only its basis, as a direction must not be
    // shifted. A laying turned 90 degrees about z and moved by (5, 0, 0) sends the anchor (1, 0,
    // 0) to (5, 1, 0) and the axis (1, 0, 0) to (0, 1, 0).
    position = place * position;
    // A direction, whatever the section's scale.
    const btVector3 axis = place.getBasis() * hingeAxis;
    // A zero or non-finite axis is passed on as it is, since it has no direction to normalize;
    // buildJoint then refuses the hinge and logs it.
    hingeAxis = isFinite(axis) && !axis.fuzzyZero() ? axis.normalized() : axis;
}

void VxEntityLinkerCc::forget(VxEntityCc* dying)
{
    // Read first, because detach below clears entityA_ and entityB_.
    VxEntityCc* partner = dying == entityA_ ? entityB_ : entityA_;
    // Its body goes with it: a linker that joins it ends as with the body's
    // component, whether its joint was built or waits for a body (this runs
    // before the entity's components go, and takes the linker out of the
    // list the component would find it in).
    const bool joins = dying == joinedA() || dying == joinedB();
    if (joins && (dying == attachedA_ || dying == attachedB_ || bodyOf(dying) != nullptr)) {
        detach();
        remove();
    }
    // detach unlinks only the attached pair, which is null before a first joint is built, so the
    // stored pair is unlinked here as well.
    if (partner != nullptr) {
        partner->removeLinkedEntity(dying);
        dying->removeLinkedEntity(partner);
    }
    if (entityA_ == dying) {
        entityA_ = nullptr;
    }
    if (entityB_ == dying) {
        entityB_ = nullptr;
    }
    keepWithEntities();
}

bool VxEntityLinkerCc::isVisibleFromCamera(const engine::Camera* camera) const
{
    for (const VxEntityCc* entity : {joinedA(), joinedB()}) {
        if (entity != nullptr && entity->isVisibleFromCamera(camera)) {
            return true;
        }
    }
    return false;
}

void VxEntityLinkerCc::initEntity()
{
    buildJoint();
}

btRigidBody* VxEntityLinkerCc::bodyOf(VxEntityCc* entity) const
{
    VxComponentPhysics3D* physics = physicsOf(entity);
    return physics != nullptr ? physics->rigidBody() : nullptr;
}

void VxEntityLinkerCc::buildJoint()
{
    if (entityA_ == nullptr || entityB_ == nullptr) {
        return;
    }
    // The old joint goes before the checks below, so a refused build leaves no joint. The attached
    // pointers stay as they were: joinedA, joinedB and forget still answer from them until a new
    // joint overwrites them.
    releaseConstraint();
    btRigidBody* bodyA = bodyOf(entityA_);
    btRigidBody* bodyB = bodyOf(entityB_);
    VxDiscreteDynamicsWorld* world = scene() != nullptr ? scene()->physicsWorld() : nullptr;
    // A body not in the world (none while physics is off, refused, or gone
    // out) is no body Bullet's islands know: a joint holding it crashes the
    // next step. The joint waits, and is built when the body enters.
    waitsForBodies_ = false;
    VxComponentPhysics3D* outside = nullptr;
    for (VxEntityCc* entity : {entityA_, entityB_}) {
        // An end without a physics component does not make the joint wait, as no body is expected
        // from it. The flag is set before the null check on the bodies, so a component that has no
        // body yet still gets another try from followBodies.
        VxComponentPhysics3D* physics = physicsOf(entity);
        if (physics == nullptr) {
            continue;
        }
        if (!physics->isInWorld()) {
            waitsForBodies_ = true;
            outside = outside != nullptr ? outside : physics;
        }
    }
    if (bodyA == nullptr || bodyB == nullptr || world == nullptr) {
        return;
    }
    if (outside != nullptr) {
        logOutOfWorld(*outside);
        return;
    }
    if (!VxPhysicsGuard3D::usable(position, VxPhysicsGuard3D::kLength)) {
        if (const std::shared_ptr<VxModelEntity> linker = model()) {
            VxPhysicsGuard3D::logRefused(*linker, "the joint's position");
        }
        return;
    }
    const btTransform invA = bodyA->getWorldTransform().inverse();
    const btTransform invB = bodyB->getWorldTransform().inverse();
    // Bullet wants each pivot in its body's own space. With unrotated bodies at x = 1 and x = 6
    // and a position at x = 3, pivotA is at x = 2 and pivotB at x = -3, both naming the same world
    // point.
    const btVector3 pivotA = invA * position;
    const btVector3 pivotB = invB * position;
    bool disableCollisions = true;
    if (type == "kPoint") {
        constraint_ = new btPoint2PointConstraint(*bodyA, *bodyB, pivotA, pivotB);
    } else if (type == "kHinge") {
        if (!isFinite(hingeAxis) || hingeAxis.fuzzyZero()) {
            log("[VxEntityLinkerCc] no hinge: its axis is zero or not finite");
            return;
        }
        if (!VxPhysicsGuard3D::usable(hingeAxis, VxPhysicsGuard3D::kLength)) {
            if (const std::shared_ptr<VxModelEntity> linker = model()) {
                VxPhysicsGuard3D::logRefused(*linker, "the hinge's axis");
            }
            return;
        }
        // The joint's frames take a unit axis: a longer one would skew them.
        const btVector3 axis = hingeAxis.normalized();
        const btVector3 axisA = invA.getBasis() * axis;
        const btVector3 axisB = invB.getBasis() * axis;
        constraint_ = new btHingeConstraint(*bodyA, *bodyB, pivotA, pivotB, axisA, axisB, false);
    } else if (type == "kFixed") {
        // One world-aligned frame at body B's origin is expressed in both bodies, so the two
        // coincide at the moment of building and zero limits freeze the present offset and turn.
        // With A at x = 0 and B at x = 3, both unrotated, the frame sits at x = 3 in A and at 0 in
        // B.
        const btTransform anchor(btQuaternion::getIdentity(), bodyB->getWorldTransform().getOrigin());
        auto* fixed = new btGeneric6DofConstraint(*bodyA, *bodyB, invA * anchor, invB * anchor, true);
        // In Bullet a lower limit equal to the upper one locks an axis, while a lower one above
        // the upper would free it.
        fixed->setAngularLowerLimit(btVector3(0.0f, 0.0f, 0.0f));
        fixed->setAngularUpperLimit(btVector3(0.0f, 0.0f, 0.0f));
        fixed->setLinearLowerLimit(btVector3(0.0f, 0.0f, 0.0f));
        fixed->setLinearUpperLimit(btVector3(0.0f, 0.0f, 0.0f));
        constraint_ = fixed;
        disableCollisions = false;
    } else {
        return;
    }
    // The world keeps only a pointer: the linker owns the constraint and releaseConstraint deletes
    // it. constraintWorld_ records where it was added, since release does not ask the scene again.
    world->addConstraint(constraint_, disableCollisions);
    constraintWorld_ = world;
    attachedA_ = entityA_;
    attachedB_ = entityB_;
    // An entity the last joint held and the new one does not lets go of it.
    keepWithEntities();
}

void VxEntityLinkerCc::followBodies()
{
    if (constraint_ == nullptr) {
        // The flag comes from the last build, so a joint refused for its type, axis or position is
        // not retried here, while a waiting one is tried at each call until its bodies are in.
        if (waitsForBodies_) {
            buildJoint();
        }
        return;
    }
    // The attached pair is checked because the constraint points at its bodies. The rebuild joins
    // the stored pair, so entities set since the last build take effect then.
    for (VxEntityCc* entity : {attachedA_, attachedB_}) {
        VxComponentPhysics3D* physics = physicsOf(entity);
        if (physics == nullptr || !physics->isInWorld()) {
            // Built again, the joint lets go of the body and waits for it.
            buildJoint();
            return;
        }
    }
}

void VxEntityLinkerCc::logOutOfWorld(const VxComponentPhysics3D& physics)
{
    const std::shared_ptr<VxModelEntity> linker = model();
    const std::shared_ptr<VxModelComponent> body = physics.model();
    if (toldOutOfWorld_ || !linker || !body) {
        return;
    }
    // Set only once the line can be written, so a call that finds no model does not use up the
    // single message.
    toldOutOfWorld_ = true;
    log("[VxEntityLinkerCc] %s %u \"%s\": no joint: the body of %s %u \"%s\" is not in the world",
        linker->className().c_str(), linker->id(), linker->name().c_str(), body->className().c_str(), body->id(),
        body->name().c_str());
}

void VxEntityLinkerCc::releaseConstraint()
{
    // The constraint must leave the world before it is deleted, or the next step would read freed
    // memory. A second call does nothing, as the pointer is cleared.
    if (constraint_ != nullptr) {
        if (constraintWorld_ != nullptr) {
            constraintWorld_->removeConstraint(constraint_);
        }
        delete constraint_;
        constraint_ = nullptr;
        constraintWorld_ = nullptr;
    }
}

void VxEntityLinkerCc::detach()
{
    if (attachedA_ != nullptr) {
        attachedA_->removeLinkedEntity(attachedB_);
    }
    if (attachedB_ != nullptr) {
        attachedB_->removeLinkedEntity(attachedA_);
    }
    releaseConstraint();
    for (VxEntityCc* entity : {entityA_, entityB_}) {
        if (entity != nullptr) {
            entity->removeDestroyListeners(this);
        }
    }
    entityA_ = nullptr;
    entityB_ = nullptr;
    attachedA_ = nullptr;
    attachedB_ = nullptr;
    // With the four pointers null, this takes the linker out of each list it was in and empties
    // keptBy_.
    keepWithEntities();
}

std::vector<VxEntityLinkerCc*> VxEntityLinkerCc::linkersOf(const VxEntityCc* entity)
{
    std::vector<VxEntityLinkerCc*> found;
    if (entity == nullptr || entity->scene() == nullptr) {
        return found;
    }
    for (VxEntityLinkerCc* linker : entity->linkers()) {
        if (linker == entity || !modelCast<VxModelEntityLinker>(linker->model()) ||
            !entity->scene()->isListed(linker)) {
            continue;
        }
        // Being in the entity's list is not enough: a linker is also listed with a stored entity
        // that its present joint does not hold, and joinedA and joinedB prefer the attached pair.
        if (linker->joinedA() == entity || linker->joinedB() == entity) {
            found.push_back(linker);
        }
    }
    // The entity's few linkers, in the order the scene lists them.
    std::sort(found.begin(), found.end(), [](const VxEntityLinkerCc* first, const VxEntityLinkerCc* second) {
        return first->listingOrder() < second->listingOrder();
    });
    return found;
}

std::string VxEntityLinkerCc::missingEnds(const VxModelEntityLinker& model,
                                          const std::function<bool(const std::shared_ptr<VxModelEntityAsset>&)>& found,
                                          const std::string& absent)
{
    std::string missing;
    const std::pair<const char*, std::shared_ptr<VxModelEntityAsset>> ends[] = {{"Entity A", model.entityA()},
                                                                                {"Entity B", model.entityB()}};
    // With no entity named for A, and for B an entity 7 named Door that found rejects, the first
    // pass writes that "Entity A" names no entity; the second adds the separator, as the text is
    // no longer empty, then "Entity B" 7 "Door" and the absent text. Two ends that are found give
    // an empty string.
    for (const auto& [name, wanted] : ends) {
        if (wanted && found(wanted)) {
            continue;
        }
        missing += missing.empty() ? "" : "; ";
        missing += std::string("\"") + name + "\" ";
        missing += wanted ? std::to_string(wanted->id()) + " \"" + wanted->name() + "\" " + absent
                          : std::string("names no entity");
    }
    return missing;
}

void VxEntityLinkerCc::enableMotor(bool enabled)
{
    btHingeConstraint* hinge = type == "kHinge" ? asHinge(constraint_) : nullptr;
    if (hinge == nullptr) {
        return;
    }
    hinge->enableMotor(enabled);
    // Bullet does not solve joints between sleeping bodies, so both ends are woken for the motor
    // change to take hold.
    for (VxEntityCc* entity : {entityA_, entityB_}) {
        if (VxComponentPhysics3D* physics = physicsOf(entity)) {
            physics->activateBody();
        }
    }
}

bool VxEntityLinkerCc::isMotorEnabled() const
{
    // The motor's state lives in the constraint and is kept nowhere else here, so a hinge made by
    // a new build starts with Bullet's defaults.
    btHingeConstraint* hinge = asHinge(constraint_);
    return hinge != nullptr && hinge->getEnableAngularMotor();
}

float VxEntityLinkerCc::motorVelocity() const
{
    btHingeConstraint* hinge = asHinge(constraint_);
    return hinge != nullptr ? hinge->getMotorTargetVelocity() : 0.0f;
}

void VxEntityLinkerCc::setMotorVelocity(float velocity)
{
    setHingeValue(velocity, VxPhysicsGuard3D::kSpeed, "motor velocity", &btHingeConstraint::setMotorTargetVelocity);
}

float VxEntityLinkerCc::maxMotorImpulse() const
{
    btHingeConstraint* hinge = asHinge(constraint_);
    return hinge != nullptr ? hinge->getMaxMotorImpulse() : 0.0f;
}

void VxEntityLinkerCc::setMaxMotorImpulse(float impulse)
{
    setHingeValue(impulse, VxPhysicsGuard3D::kImpulse, "motor impulse", &btHingeConstraint::setMaxMotorImpulse);
}

void VxEntityLinkerCc::setHingeValue(float value, float bound, const char* what,
                                     void (btHingeConstraint::*setter)(btScalar))
{
    btHingeConstraint* hinge = asHinge(constraint_);
    if (hinge == nullptr) {
        return;
    }
    // A refused value leaves the constraint's former one in place. Infinity and NaN are told apart
    // from a finite value past the bound only in the message.
    if (!VxPhysicsGuard3D::usable(value, bound)) {
        log("[VxEntityLinkerCc] %s refused: %s", what,
            std::isfinite(value) ? "beyond the physics bounds" : "not a finite number");
        return;
    }
    (hinge->*setter)(value);
}
