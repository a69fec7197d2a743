/*
 * Ties one Bullet rigid body to an entity through its whole life: setCompound reads the settings,
 * init builds shape and body, and later setters write to the body or take it out and add it again,
 * because its filter group and mask are handed over on entry. The type, the physics flag and the
 * body's presence in the world depend on each other, so changes go through setType, setPhysics and
 * enterWorld. Contacts mark entries in a shared index, which update sweeps to find the entities no
 * longer touched.
 */
#include "behaviours/world3d/VxComponentPhysics3D.h"

#include "components/VxCompound.h"
#include "core/VxDataRepair.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/attributes/VxAttributeString.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"
#include "script/VxScriptClassTable.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

constexpr int kStaticFlag = btCollisionObject::CF_STATIC_OBJECT;
constexpr int kKinematicFlag = btCollisionObject::CF_KINEMATIC_OBJECT;

bool isFinite(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// A place the physics can take: finite, its origin within the bounds.
bool withinBounds(const btTransform& t)
{
    // The three basis rows are tested too, because a rotation holding a NaN would pass a test of
    // the origin alone.
    return VxPhysicsGuard3D::usable(t.getOrigin(), VxPhysicsGuard3D::kLength) && isFinite(t.getBasis().getRow(0)) &&
           isFinite(t.getBasis().getRow(1)) && isFinite(t.getBasis().getRow(2));
}

btVector3 toBullet(const engine::Vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

// The text of an attribute as the component sees it, else the fallback.
std::string textOf(const VxBaseAttribute* attribute, const std::string& fallback)
{
    // The cast gives null for a missing attribute as well as for one of another type, so both end
    // in the fallback.
    const auto* text = dynamic_cast<const VxAttributeString*>(attribute);
    return text != nullptr ? text->value() : fallback;
}

// The entity kinds of the collision group values -1 to -4 and their bits.
const std::array<std::pair<const char*, int>, 4> kGroups = {{
    {"kEnemy", 16},
    {"kPlatform", 32},
    {"kCoin", 64},
    {"kCharacter", 128},
}};

} // namespace

VxComponentPhysics3D::VxComponentPhysics3D()
{
    // The body's user pointer holds owner_, and this link is how another component's onContact
    // gets from there to the entity.
    owner_.physics = this;
    // The override returns early while there is no body, so the base class is called directly to
    // set the flag.
    VxComponent::setEnabled(true);
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kComponentPhysics3D, this);
}

VxComponentPhysics3D::~VxComponentPhysics3D()
{
    releaseJsObject();
    // Each touching entity holds a callback that captures this object, so the callbacks are
    // withdrawn before it goes.
    for (const auto& entry : touching_) {
        entry.first->removeDestroyListeners(this);
    }
    touching_.clear();
    touchingIndex_.clear();
    // With its world gone (forgetWorld) the scene is gone too.
    if (body_ != nullptr && entity_ != nullptr && !worldGone_) {
        releaseLinkers();
    }
    // The order matters: the world lets go of the body before it is deleted, and the body goes
    // before the shape it points to.
    removeFromWorld();
    delete body_;
    delete shape_;
}

void VxComponentPhysics3D::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    entity_ = compound != nullptr ? compound->entity() : nullptr;
    const auto model = std::dynamic_pointer_cast<VxModelComponentPhysics3D>(this->model());
    if (!model) {
        return;
    }
    // Only a type still at "kUnknown" is read from the model, so one set earlier survives a second
    // call; mass, group and affected asset are read afresh.
    if (bodyType_ == "kUnknown") {
        bodyType_ = textOf(attribute("Object Type"), model->objectTypeName());
    }
    physicsEnabled_ = bodyType_ != "kNone";
    shapeSettings_.read(*model);
    mass_ = VxPhysicsGuard3D::fromData(model->mass(), 1.0f, VxPhysicsGuard3D::kMass, *model, "Mass");
    if (mass_ < 0.0f) {
        VxDataRepair::report("VxComponentPhysics3D", *model, "Mass",
                             "is below 0, its minimum; 0 is used instead (the body does not fall)");
        mass_ = 0.0f;
    }
    // Without an asset the value stays 0, which adds no kind bit in enterWorld.
    collisionGroupValue_ = 0;
    const auto entityModel = entity_ != nullptr ? modelCast<VxModelEntityAsset>(entity_->model()) : nullptr;
    if (const std::shared_ptr<VxModelAsset> asset = entityModel ? entityModel->asset() : nullptr) {
        collisionGroupValue_ = asset->collisionGroupNumber();
    }
    affectedValue_ = VxAffectedAsset::fromModelText(textOf(attribute("Affected Asset"), model->affectedAsset()));
}

void VxComponentPhysics3D::init()
{
    // From here on setPhysics acts on the body; before this it only records the flag, which the
    // next test reads.
    initialised_ = true;
    if (physicsEnabled_) {
        createBody();
        if (body_ == nullptr) {
            // With the flag cleared, a later setPhysics(true) counts as a change and tries to
            // build the body again.
            physicsEnabled_ = false;
        }
    }
}

void VxComponentPhysics3D::start()
{
    emit("Created", true);
}

// Contacts set the reported mark and this pass clears it, so an entry found clear had no contact
// since the previous pass. An entity touched before the first update but not before the second
// survives the first and is dropped in the second.
void VxComponentPhysics3D::update(float)
{
    bool left = false;
    for (auto entry = touching_.begin(); entry != touching_.end();) {
        VxEntityCc* entity = entry->first;
        TouchingEntry& index = touchingIndex_.at(entity);
        if (index.reported) {
            index.reported = false;
            ++entry;
            continue;
        }
        left = true;
        // The index reference is dead after this erase; the entity pointer was copied out, so it
        // can still be used once the list entry is gone too.
        touchingIndex_.erase(entity);
        entry = touching_.erase(entry);
        entity->removeDestroyListeners(this);
    }
    // One false covers every entity dropped in this pass, and sending it after the loop means that
    // nothing the signal sets off can disturb the iteration.
    if (left) {
        emit("Collide", false);
    }
}

void VxComponentPhysics3D::onContact(const VxBodyOwner* other, const btManifoldPoint* points, std::size_t count)
{
    if (other == nullptr || other->physics == nullptr || points == nullptr || count == 0) {
        return;
    }
    VxEntityCc* entity = other->physics->ownerEntity();
    if (entity == nullptr) {
        return;
    }
    auto found = touchingIndex_.find(entity);
    if (found != touchingIndex_.end()) {
        found->second.reported = true;
        // Into the list the entry already has: no allocation step after step.
        found->second.at->second.assign(points, points + count);
        return;
    }
    // A std::list keeps its iterators valid while other entries come and go, which lets the index
    // store the place of each entry.
    touching_.emplace_back(entity, std::vector<btManifoldPoint>(points, points + count));
    touchingIndex_.emplace(entity, TouchingEntry{std::prev(touching_.end()), true});
    // The containers hold plain pointers, so an entity destroyed while touching must be dropped
    // through this callback before update reaches it.
    entity->addDestroyListener(this, [this](VxEntityCc* dying) { onTouchingEntityDestroyed(dying); });
    // Sent last, when list, index and listener already agree, so a receiver that reads touching()
    // finds the new entity.
    emit("Collide", true);
}

void VxComponentPhysics3D::onTouchingEntityDestroyed(VxEntityCc* entity)
{
    auto found = touchingIndex_.find(entity);
    // An entity already dropped has no entry here, so it causes no second false.
    if (found != touchingIndex_.end()) {
        touching_.erase(found->second.at);
        touchingIndex_.erase(found);
        emit("Collide", false);
    }
}

void VxComponentPhysics3D::getWorldTransform(btTransform& transform) const
{
    // Bullet may hand the body's own transform as the argument.
    btTransform placed = btTransform::getIdentity();
    if (entity_ != nullptr) {
        entity_->physicsTransform(placed, false);
        if (!withinBounds(placed)) {
            // An entity placed beyond the bounds: the body stays where it is.
            placed = body_ != nullptr ? body_->getWorldTransform() : btTransform::getIdentity();
        }
    }
    // Written only at the end, so the fallback above can still read the body's old place when the
    // argument is that same transform.
    transform = placed;
}

void VxComponentPhysics3D::setWorldTransform(const btTransform&)
{
    // Without these the entity keeps its place; a disabled component ends here too, even while its
    // body is still in the world.
    if (!isEnabled() || entity_ == nullptr || body_ == nullptr) {
        return;
    }
    // A body beyond the bounds leaves the simulation after the step
    // (takeOut); the entity stays at its last place within them.
    const btTransform& placed = body_->getWorldTransform();
    if (!withinBounds(placed)) {
        return;
    }
    // A body at x = 2 puts the node at x = 100.
    const btVector3 origin = placed.getOrigin() * VxEntityCc::kNodeUnitsPerModelUnit;
    btQuaternion turn;
    placed.getBasis().getRotation(turn);
    // Both calls set a place relative to the parent, which is why enterWorld moves a dynamic
    // entity directly under the scene.
    entity_->setPosition3D(engine::Vec3(origin.x(), origin.y(), origin.z()));
    entity_->setRotationQuat(engine::Quaternion(turn.x(), turn.y(), turn.z(), turn.w()));
}

bool VxComponentPhysics3D::isInWorld() const
{
    return body_ != nullptr && body_->isInWorld();
}

void VxComponentPhysics3D::forgetWorld()
{
    for (const auto& entry : touching_) {
        entry.first->removeDestroyListeners(this);
    }
    touching_.clear();
    touchingIndex_.clear();
    // removeFromWorld needs bodyWorld_, so the pointer is cleared after it; worldGone_ then keeps
    // the destructor away from the linkers.
    removeFromWorld();
    bodyWorld_ = nullptr;
    worldGone_ = true;
}

void VxComponentPhysics3D::createBody()
{
    if (entity_ == nullptr) {
        return;
    }
    btCollisionShape* shape = shapeSettings_.createShape(entity_, bodyType_ == "kDynamic");
    if (shape == nullptr) {
        return;
    }
    shape_ = shape;
    // Bullet takes a mass of 0 as immovable, so static and kinematic bodies are built with it and
    // only a dynamic one gets mass_.
    btScalar mass = 0.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (bodyType_ == "kDynamic") {
        mass = mass_;
        shape_->calculateLocalInertia(mass, inertia);
    }
    // Bullet asks the motion state for the starting place while it constructs the body, so entity_
    // must be set by now; body_ is still null, and an entity out of bounds therefore starts the
    // body at the identity.
    btRigidBody::btRigidBodyConstructionInfo info(mass, this, shape_, inertia);
    const auto model = std::dynamic_pointer_cast<VxModelComponentPhysics3D>(this->model());
    if (model) {
        info.m_friction =
            VxPhysicsGuard3D::fromData(model->friction(), 0.5f, VxPhysicsGuard3D::kFactor, *model, "Friction");
        info.m_restitution =
            VxPhysicsGuard3D::fromData(model->restitution(), 0.1f, VxPhysicsGuard3D::kFactor, *model, "Restitution");
    }
    body_ = new btRigidBody(info);
    body_->setUserPointer(&owner_);
    if (model) {
        body_->setLinearFactor(toBullet(VxPhysicsGuard3D::fromData(
            model->positionFactor(), engine::Vec3::ONE, VxPhysicsGuard3D::kFactor, *model, "Position Factor")));
        body_->setAngularFactor(toBullet(VxPhysicsGuard3D::fromData(
            model->rotationFactor(), engine::Vec3::ONE, VxPhysicsGuard3D::kFactor, *model, "Rotation Factor")));
    }
    addToWorld();
}

void VxComponentPhysics3D::addToWorld()
{
    enterWorld();
    // The linkers run even when enterWorld returned early, so they also follow a body that stayed
    // out.
    moveLinkers();
}

void VxComponentPhysics3D::moveLinkers()
{
    if (entity_ == nullptr || body_ == nullptr) {
        return;
    }
    for (VxEntityLinkerCc* linker : VxEntityLinkerCc::linkersOf(entity_)) {
        linker->followBodies();
    }
}

void VxComponentPhysics3D::enterWorld()
{
    VxDiscreteDynamicsWorld* world = VxBodyOwner::worldOf(entity_);
    if (world == nullptr || body_ == nullptr || !physicsEnabled_ || bodyType_ == "kNone") {
        return;
    }
    // Taking the body out first lets this be called for a body already in the world without adding
    // it twice.
    removeFromWorld();
    if (bodyType_ == "kDynamic" && !world->roomForMovingBody(this->model().get())) {
        // Left out of the world; it may enter when re-added later.
        return;
    }
    // Bullet's default filter pairs two bodies only when each group meets the other's mask.
    // Dynamic (1, 7) and static (2, 1) meet, as 1 & 1 and 2 & 7 are both non-zero; two static
    // bodies do not, as 2 & 1 is 0.
    int group = 2;
    int mask = 1;
    if (bodyType_ == "kDynamic") {
        // A stay as another type leaves the body with mass 0, so mass and inertia are restored
        // from mass_.
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        shape_->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
        // Must follow setMassProps, which marks a body of mass 0 as static; clearing the flags
        // afterwards keeps a dynamic type free of that mark.
        body_->setCollisionFlags(0);
        const auto model = std::dynamic_pointer_cast<VxModelComponentPhysics3D>(this->model());
        body_->forceActivationState(model && model->alwaysActive() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        engine::Node* parent = entity_->getParent();
        engine::Node* scene = entity_->scene();
        if (parent != nullptr && scene != nullptr && parent != scene) {
            // Taken before the entity is detached, since its world transform depends on the
            // parents it is about to lose.
            const engine::Mat4 placed = entity_->getNodeToWorldTransform();
            // This extra reference keeps the entity alive between leaving its old parent and
            // joining the scene.
            entity_->retain();
            entity_->removeFromParent();
            scene->addChild(entity_);
            entity_->release();
            engine::Vec3 translation;
            engine::Quaternion rotation;
            engine::Vec3 scale;
            // The old world transform becomes the local one under the scene, so the entity keeps
            // its place, turn and size despite the new parent.
            decomposeTransform(placed, &translation, &rotation, &scale);
            entity_->setPosition3D(translation);
            entity_->setRotationQuat(rotation);
            entity_->setScaleX(scale.x);
            entity_->setScaleY(scale.y);
            entity_->setScaleZ(scale.z);
        }
        group = 1;
        mask = 7;
    } else if (bodyType_ == "kKinematic") {
        // Bullet does not read the motion state of a sleeping kinematic body, so deactivation is
        // switched off or the body would stop following its entity.
        const int state = body_->getActivationState();
        if (state != DISABLE_DEACTIVATION && state != DISABLE_SIMULATION) {
            body_->forceActivationState(DISABLE_DEACTIVATION);
        }
        body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body_->setCollisionFlags(isEnabled() ? kStaticFlag | kKinematicFlag : kStaticFlag);
    } else {
        body_->forceActivationState(ACTIVE_TAG);
        body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body_->setCollisionFlags(kStaticFlag);
    }
    group |= 8;
    // Values -1 to -4 become indexes 0 to 3: a dynamic body with value -2 takes index 1, so its
    // group is 1 | 8 | 32 = 41.
    if (collisionGroupValue_ <= -1 && collisionGroupValue_ >= -4) {
        group |= kGroups[static_cast<std::size_t>(-collisionGroupValue_ - 1)].second;
    }
    // These cases replace the type's mask instead of adding to it: an affected value of -3 gives
    // 64, and with the sensor bit added below 68.
    if (affectedValue_ == VxAffectedAsset::kNone) {
        mask = 0;
    } else if (affectedValue_ <= -1 && affectedValue_ >= -4) {
        mask = kGroups[static_cast<std::size_t>(-affectedValue_ - 1)].second;
    } else if (affectedValue_ == VxAffectedAsset::kPaths) {
        mask = 10;
    } else if (affectedValue_ > 0) {
        // A result of 0 is not used, so the mask of the body's type stays in force.
        if (const int assetMask = VxAffectedAsset::physicsMask(affectedValue_)) {
            mask = assetMask;
        }
    }
    // The world inertia is derived from the local inertia set above and the body's rotation, so it
    // is recomputed after both may have changed.
    body_->updateInertiaTensor();
    world->addRigidBody(body_, group & 0xFFFF, (mask | 4) & 0xFFFF);
    // Kept for removal, which uses this pointer instead of looking the world up through the entity
    // again.
    bodyWorld_ = world;
    // Unforced, this wakes a dynamic body but leaves static and kinematic ones alone, and an
    // always active body keeps its state.
    body_->activate(false);
}

void VxComponentPhysics3D::removeFromWorld()
{
    // The body itself tells whether it is in a world, so a repeated call does nothing.
    if (body_ != nullptr && body_->isInWorld() && bodyWorld_ != nullptr) {
        bodyWorld_->removeRigidBody(body_);
    }
}

void VxComponentPhysics3D::reAdd()
{
    if (VxBodyOwner::worldOf(entity_) != nullptr && body_ != nullptr) {
        removeFromWorld();
        addToWorld();
    }
}

void VxComponentPhysics3D::setType(const std::string& type)
{
    if (type == bodyType_) {
        return;
    }
    bodyType_ = type;
    // The argument is false only for "kNone" with physics already off. setPhysics then sees no
    // change and returns, which ends the mutual call when setPhysics(false) was what led here; any
    // other type asks for physics on.
    setPhysics(!(type == "kNone" && !physicsEnabled_));
    reAdd();
}

void VxComponentPhysics3D::setPhysics(bool enabled)
{
    // Without a world the request is dropped and the flag keeps its value.
    if (enabled == physicsEnabled_ || VxBodyOwner::worldOf(entity_) == nullptr) {
        return;
    }
    physicsEnabled_ = enabled;
    // Going off from "kDynamic", setType stores "kNone", its nested setPhysics(false) returns at
    // once, and reAdd takes the body out, so the last branch below finds nothing left to remove.
    if (!enabled && bodyType_ != "kUnknown" && bodyType_ != "kNone") {
        setType("kNone");
    }
    if (!initialised_) {
        return;
    }
    // An existing body only enters again, with its shape kept; createBody adds a new one to the
    // world itself.
    if (enabled && body_ != nullptr) {
        addToWorld();
    } else if (enabled) {
        createBody();
        if (body_ == nullptr) {
            physicsEnabled_ = false;
        }
    } else if (isInWorld()) {
        removeFromWorld();
        moveLinkers();
    }
}

std::string VxComponentPhysics3D::collisionGroup() const
{
    // The range test keeps the index within 0 to 3; any other number reads as "kNone".
    if (collisionGroupValue_ <= -1 && collisionGroupValue_ >= -4) {
        return kGroups[static_cast<std::size_t>(-collisionGroupValue_ - 1)].first;
    }
    return "kNone";
}

void VxComponentPhysics3D::setCollisionGroup(const std::string& name)
{
    // A name outside the table leaves 0, no group at all; "kCoin" at index 2 gives -3.
    std::int32_t value = 0;
    for (std::size_t index = 0; index < kGroups.size(); ++index) {
        if (name == kGroups[index].first) {
            value = -static_cast<std::int32_t>(index) - 1;
        }
    }
    if (value != collisionGroupValue_) {
        collisionGroupValue_ = value;
        reAdd();
    }
}

void VxComponentPhysics3D::setAffectedAsset(const std::string& name)
{
    const std::int32_t value = VxAffectedAsset::fromName(name);
    if (value != affectedValue_) {
        affectedValue_ = value;
        reAdd();
    }
}

void VxComponentPhysics3D::setAffectedAsset(const std::shared_ptr<VxModelAsset>& asset)
{
    if (!asset) {
        return;
    }
    // enterWorld reads values above 0 as asset ids and -1 to -4 as entity kinds, so one field
    // serves both.
    const auto value = static_cast<std::int32_t>(asset->id());
    if (value != affectedValue_) {
        affectedValue_ = value;
        reAdd();
    }
}

void VxComponentPhysics3D::setMass(float mass)
{
    // A value that is not a number gives 0; an infinite one cannot reach the
    // world.
    if (std::isnan(mass)) {
        mass = 0.0f;
    }
    if (refuse(VxPhysicsGuard3D::usable(mass, VxPhysicsGuard3D::kMass), "mass")) {
        return;
    }
    const float value = std::max(mass, 0.0f);
    if (value == mass_) {
        return;
    }
    mass_ = value;
    // For other types the mass is only stored; enterWorld applies it once the type becomes
    // dynamic.
    if (body_ != nullptr && bodyType_ == "kDynamic") {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        shape_->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
    }
}

void VxComponentPhysics3D::rebuildShape()
{
    if (body_ == nullptr) {
        return;
    }
    // A shape beyond the physics bounds (a script's scale, times the
    // entity's) would leave the whole world's broadphase without use: the
    // old shape stays.
    if (!shapeSettings_.fits(entity_, model().get())) {
        return;
    }
    btCollisionShape* shape = shapeSettings_.createShape(entity_, bodyType_ == "kDynamic");
    if (shape == nullptr) {
        // The linkers' joints refer to the body, so they are released before it is deleted.
        releaseLinkers();
        setPhysics(false);
        deleteBody();
        // setPhysics changes nothing when there is no world, so the flag is cleared here as well.
        physicsEnabled_ = false;
        return;
    }
    shape->setUserPointer(&owner_);
    if (bodyType_ == "kDynamic") {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // Inertia depends on the shape as well as the mass, so it is computed again from the new
        // shape.
        shape->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
    }
    // Bullet keeps the pair algorithms of the old shape unless the body
    // leaves the broadphase while the shape changes.
    const bool inWorld = body_->isInWorld() && bodyWorld_ != nullptr;
    int group = 0;
    int mask = 0;
    if (inWorld) {
        // Read before the removal, which destroys the broadphase handle; the body then returns
        // with the same filter and without a pass through enterWorld.
        group = body_->getBroadphaseHandle()->m_collisionFilterGroup;
        mask = body_->getBroadphaseHandle()->m_collisionFilterMask;
        bodyWorld_->removeRigidBody(body_);
    }
    body_->setCollisionShape(shape);
    if (inWorld) {
        bodyWorld_->addRigidBody(body_, group, mask);
    }
    // The old shape is deleted only now, when the body already points to the new one.
    delete shape_;
    shape_ = shape;
}

void VxComponentPhysics3D::deleteBody()
{
    removeFromWorld();
    delete body_;
    body_ = nullptr;
    delete shape_;
    shape_ = nullptr;
}

void VxComponentPhysics3D::releaseLinkers()
{
    if (entity_ == nullptr) {
        return;
    }
    for (VxEntityLinkerCc* linker : VxEntityLinkerCc::linkersOf(entity_)) {
        linker->detach();
        linker->remove();
    }
}

void VxComponentPhysics3D::takeOut()
{
    if (body_ == nullptr) {
        return;
    }
    // Joints go first, while the body they hold is still in the world.
    releaseLinkers();
    removeFromWorld();
    btTransform placed;
    getWorldTransform(placed);
    // getWorldTransform falls back to the body's own place when the entity is out of bounds too;
    // in that case the identity is the last resort.
    if (!withinBounds(placed)) {
        placed.setIdentity();
    }
    body_->setWorldTransform(placed);
    // Bullet keeps a second, interpolated copy of place and velocities, which would otherwise
    // still hold the values from beyond the bounds.
    body_->setInterpolationWorldTransform(placed);
    body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setInterpolationLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setInterpolationAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->clearForces();
    setPhysics(false);
}

void VxComponentPhysics3D::syncBodyTransform()
{
    if (body_ == nullptr) {
        return;
    }
    btTransform placed;
    // This reads the entity's place through the bounds test, so an entity placed too far away
    // leaves the body where it is.
    getWorldTransform(placed);
    body_->setWorldTransform(placed);
    if (body_->getMotionState() != nullptr) {
        // createBody passed this component as the motion state, so the call writes the body's
        // place back to the entity while the component is enabled.
        body_->getMotionState()->setWorldTransform(placed);
    }
}

void VxComponentPhysics3D::setEnabled(bool enabled)
{
    // Without a body the request is dropped, the base class's flag included.
    if (enabled == isEnabled() || body_ == nullptr) {
        return;
    }
    VxComponent::setEnabled(enabled);
    if (!enabled) {
        // Added to the present flags, so a static body stays static as well; a dynamic one is no
        // longer moved by the simulation.
        body_->setCollisionFlags(body_->getCollisionFlags() | kKinematicFlag);
    } else if (bodyType_ == "kDynamic") {
        body_->setCollisionFlags(0);
    } else if (bodyType_ == "kKinematic") {
        body_->setCollisionFlags(kStaticFlag | kKinematicFlag);
    } else {
        body_->setCollisionFlags(kStaticFlag);
    }
}

void VxComponentPhysics3D::setCreated(bool created)
{
    emit("Created", created);
}

void VxComponentPhysics3D::activateBody()
{
    if (body_ != nullptr) {
        // Forced, so it also activates static and kinematic bodies, unlike the activate(false) in
        // the velocity setters.
        body_->activate(true);
    }
}

void VxComponentPhysics3D::clearVelocities()
{
    if (body_ != nullptr) {
        body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // Forces gathered since the last step would otherwise give the body a new velocity in the
        // next one.
        body_->clearForces();
    }
}

btVector3 VxComponentPhysics3D::linearVelocity() const
{
    return body_ != nullptr ? body_->getLinearVelocity() : btVector3(0.0f, 0.0f, 0.0f);
}

btVector3 VxComponentPhysics3D::angularVelocity() const
{
    return body_ != nullptr ? body_->getAngularVelocity() : btVector3(0.0f, 0.0f, 0.0f);
}

btVector3 VxComponentPhysics3D::linearFactor() const
{
    return body_ != nullptr ? body_->getLinearFactor() : btVector3(0.0f, 0.0f, 0.0f);
}

btVector3 VxComponentPhysics3D::gravity() const
{
    return body_ != nullptr ? body_->getGravity() : btVector3(0.0f, 0.0f, 0.0f);
}

float VxComponentPhysics3D::friction() const
{
    return body_ != nullptr ? body_->getFriction() : 0.0f;
}

float VxComponentPhysics3D::restitution() const
{
    return body_ != nullptr ? body_->getRestitution() : 0.0f;
}

void VxComponentPhysics3D::setLinearVelocity(const btVector3& velocity)
{
    // The body is tested first, so a call without one is ignored without a log line.
    if (body_ != nullptr && !refuse(VxPhysicsGuard3D::usable(velocity, VxPhysicsGuard3D::kSpeed), "linear velocity")) {
        // A sleeping body is not moved by the simulation, so it is woken before it gets its
        // velocity.
        body_->activate(false);
        body_->setLinearVelocity(velocity);
    }
}

void VxComponentPhysics3D::setAngularVelocity(const btVector3& velocity)
{
    if (body_ != nullptr && !refuse(VxPhysicsGuard3D::usable(velocity, VxPhysicsGuard3D::kSpeed), "angular velocity")) {
        body_->activate(false);
        body_->setAngularVelocity(velocity);
    }
}

void VxComponentPhysics3D::setLinearFactor(const btVector3& factor)
{
    if (body_ != nullptr && !refuse(VxPhysicsGuard3D::usable(factor, VxPhysicsGuard3D::kFactor), "linear factor")) {
        // Bullet scales the effect of forces and impulses by this, axis by axis: (1, 0, 1) leaves
        // none along Y.
        body_->setLinearFactor(factor);
    }
}

void VxComponentPhysics3D::setAngularFactor(const btVector3& factor)
{
    if (body_ != nullptr && !refuse(VxPhysicsGuard3D::usable(factor, VxPhysicsGuard3D::kFactor), "angular factor")) {
        body_->setAngularFactor(factor);
    }
}

void VxComponentPhysics3D::setGravity(const btVector3& gravity)
{
    if (body_ != nullptr && !refuse(VxPhysicsGuard3D::usable(gravity, VxPhysicsGuard3D::kAcceleration), "gravity")) {
        // Bullet takes this as an acceleration and derives the force from the body's current mass.
        body_->setGravity(gravity);
    }
}

void VxComponentPhysics3D::setFriction(float friction)
{
    if (body_ != nullptr && !refuse(VxPhysicsGuard3D::usable(friction, VxPhysicsGuard3D::kFactor), "friction")) {
        body_->setFriction(friction);
    }
}

void VxComponentPhysics3D::setRestitution(float restitution)
{
    if (body_ != nullptr && !refuse(VxPhysicsGuard3D::usable(restitution, VxPhysicsGuard3D::kFactor), "restitution")) {
        body_->setRestitution(restitution);
    }
}

void VxComponentPhysics3D::emit(const char* output, bool value)
{
    const std::shared_ptr<VxModelComponent> model = this->model();
    // A signal sent before the compound is set, or without a model to look the output up in, is
    // dropped.
    if (compound() != nullptr && model) {
        compound()->emitBool(this, model->attribute(output), value);
    }
}

bool VxComponentPhysics3D::refuse(bool finite, const char* what) const
{
    // Callers pass the result of a bounds test, so a finite number that is too large is refused as
    // well; true means that the caller must keep the old value.
    if (!finite) {
        const std::shared_ptr<VxModelComponent> model = this->model();
        log("[VxComponentPhysics3D] %s refused: not a finite number within the physics bounds (%s)", what,
            model ? model->name().c_str() : "");
    }
    return !finite;
}
