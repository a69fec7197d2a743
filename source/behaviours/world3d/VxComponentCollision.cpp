/*
 * Runs a sensor that follows an entity and sends "Collide" when other entities start or stop
 * overlapping it. A Bullet ghost object with the component's shape is put into the entity's
 * physics world while the component is enabled. Contacts come in through onOverlap, which records
 * new entities and sends true; update moves the ghost, drops entities missing from the touched set
 * and sends false. setCompound has to run before init, which builds the shape from the entity. The
 * component owns the ghost and its shape, and holds a destroy listener on each overlapping entity.
 */
#include "behaviours/world3d/VxComponentCollision.h"

#include "components/VxCompound.h"
#include "core/attributes/VxAttributeString.h"
#include "models/components/VxModelComponentCollision.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "script/VxScriptClassTable.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

namespace {

// The mask of an affected value; 0 when the sensor sees nothing.
int maskOf(std::int32_t affected)
{
    // The values -1 to -4 each give a single bit, 16 for -1 up to 128 for -4, while 0 gives 3, the
    // two lowest bits. Positive values get their mask from physicsMask; a negative one without a
    // case sees nothing.
    switch (affected) {
    case 0:
        return 3;
    case -1:
        return 16;
    case -2:
        return 32;
    case -3:
        return 64;
    case -4:
        return 128;
    case VxAffectedAsset::kPaths:
        return 10;
    default:
        return affected > 0 ? VxAffectedAsset::physicsMask(affected) : 0;
    }
}

} // namespace

VxComponentCollision::VxComponentCollision()
{
    owner_.collision = this;
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kComponentCollision, this);
}

VxComponentCollision::~VxComponentCollision()
{
    releaseJsObject();
    // The listeners capture this component, so they must be gone before it is.
    for (VxEntityCc* entity : overlapping_) {
        entity->removeDestroyListeners(this);
    }
    overlapping_.clear();
    if (isInWorld()) {
        ghostWorld_->removeCollisionObject(ghost_);
    }
    if (ghost_ != nullptr) {
        // Bullet does not delete an object's shape, so it goes here, after the ghost has left the
        // world and before the ghost itself.
        delete ghost_->getCollisionShape();
        delete ghost_;
    }
}

void VxComponentCollision::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    entity_ = compound != nullptr ? compound->entity() : nullptr;
}

bool VxComponentCollision::isInWorld() const
{
    // Bullet clears the broadphase handle on removal, so the handle tells the state even though
    // ghostWorld_ stays set while the component is disabled.
    return ghost_ != nullptr && ghost_->getBroadphaseHandle() != nullptr && ghostWorld_ != nullptr;
}

void VxComponentCollision::forgetWorld()
{
    // Overlaps end here without a "Collide" signal. The world must still exist, as the ghost may
    // have to be taken out of it.
    for (VxEntityCc* entity : overlapping_) {
        entity->removeDestroyListeners(this);
    }
    overlapping_.clear();
    touchedThisStep_.clear();
    collisionEntity_ = nullptr;
    if (isInWorld()) {
        ghostWorld_->removeCollisionObject(ghost_);
    }
    ghostWorld_ = nullptr;
}

void VxComponentCollision::init()
{
    const auto model = std::dynamic_pointer_cast<VxModelComponentCollision>(this->model());
    if (!model) {
        return;
    }
    shapeSettings_.read(*model);
    fixedRotation_ = model->fixedRotation();
    const auto* text = dynamic_cast<const VxAttributeString*>(attribute("Affected Asset"));
    affectedValue_ = VxAffectedAsset::fromModelText(text != nullptr ? text->value() : model->affectedAsset());
    // A repeated init reads the settings again but keeps the ghost and its shape; rebuildShape is
    // the way to a new shape.
    if (ghost_ == nullptr) {
        ghost_ = new btPairCachingGhostObject();
        ghost_->setCollisionShape(shapeSettings_.createShape(entity_));
        // The flag makes it a sensor: overlaps are found, but bodies are not pushed away.
        ghost_->setCollisionFlags(ghost_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ghost_->setUserPointer(&owner_);
    }
    setEnabled(model->enabled());
}

void VxComponentCollision::placeGhost()
{
    btTransform placed;
    entity_->physicsTransform(placed, fixedRotation_);
    ghost_->setWorldTransform(placed);
}

void VxComponentCollision::setEnabled(bool enabled)
{
    VxDiscreteDynamicsWorld* world = VxBodyOwner::worldOf(entity_);
    // Without a world nothing changes, not even the enabled state.
    if (world == nullptr || enabled == isEnabled()) {
        return;
    }
    if (ghost_ != nullptr && ghost_->getCollisionShape() != nullptr) {
        if (enabled) {
            const int mask = maskOf(affectedValue_);
            // A sensor that sees nothing is not enabled at all; the state stays off.
            if (mask == 0) {
                return;
            }
            placeGhost();
            if (!isInWorld()) {
                world->addCollisionObject(ghost_, 4, mask);
                ghostWorld_ = world;
            }
        } else if (isInWorld()) {
            ghostWorld_->removeCollisionObject(ghost_);
        }
    }
    VxComponent::setEnabled(enabled);
}

void VxComponentCollision::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (matchesAttribute(port, "Enabled")) {
        setEnabled(value);
    }
}

void VxComponentCollision::onOverlap(const VxBodyOwner* other)
{
    VxEntityCc* entity = other != nullptr ? other->owningEntity() : nullptr;
    if (entity == nullptr || entity == entity_) {
        return;
    }
    // True on the first contact alone, so a lasting overlap sends one signal. The entity is stored
    // before the signal goes out, so a receiver finds it in place.
    if (overlapping_.insert(entity).second) {
        collisionEntity_ = entity;
        entity->addDestroyListener(this, [this](VxEntityCc* dying) { onTouchingEntityDestroyed(dying); });
        emitCollide(true);
    }
    touchedThisStep_ = overlapping_;
}

void VxComponentCollision::update(float)
{
    if (!isEnabled()) {
        return;
    }
    if (isInWorld()) {
        placeGhost();
    }
    bool left = false;
    for (auto at = overlapping_.begin(); at != overlapping_.end();) {
        VxEntityCc* entity = *at;
        if (touchedThisStep_.count(entity) != 0) {
            ++at;
            continue;
        }
        if (collisionEntity_ == entity) {
            collisionEntity_ = nullptr;
        }
        at = overlapping_.erase(at);
        entity->removeDestroyListeners(this);
        left = true;
    }
    // Sent after the loop, because a receiver may destroy an entity and so change the set being
    // walked. Three entities leaving in one update give a single false.
    if (left) {
        emitCollide(false);
    }
    touchedThisStep_.clear();
}

void VxComponentCollision::onTouchingEntityDestroyed(VxEntityCc* entity)
{
    // Cleared before the signal, so that receivers no longer find the dying entity here.
    if (collisionEntity_ == entity) {
        collisionEntity_ = nullptr;
    }
    touchedThisStep_.erase(entity);
    if (overlapping_.erase(entity) != 0) {
        emitCollide(false);
    }
}

void VxComponentCollision::changeAffected(std::int32_t value)
{
    if (value == affectedValue_) {
        return;
    }
    affectedValue_ = value;
    // The mask is handed to Bullet when the ghost is added, so a new one needs the ghost out and
    // in again. If the new mask is 0, the component stays disabled.
    if (isEnabled()) {
        setEnabled(false);
        setEnabled(true);
    }
}

void VxComponentCollision::setAffectedAsset(const std::string& name)
{
    changeAffected(VxAffectedAsset::fromName(name));
}

void VxComponentCollision::setAffectedAsset(const std::shared_ptr<VxModelAsset>& asset)
{
    if (asset) {
        changeAffected(static_cast<std::int32_t>(asset->id()));
    }
}

void VxComponentCollision::rebuildShape()
{
    if (ghost_ == nullptr) {
        return;
    }
    // A shape beyond the physics bounds: the old one stays.
    if (!shapeSettings_.fits(entity_, model().get())) {
        return;
    }
    btCollisionShape* previous = ghost_->getCollisionShape();
    // Out of the broadphase while the shape changes: Bullet would keep the
    // old shape's pair algorithms.
    const bool inWorld = isInWorld();
    if (inWorld) {
        ghostWorld_->removeCollisionObject(ghost_);
    }
    ghost_->setCollisionShape(shapeSettings_.createShape(entity_));
    if (isEnabled()) {
        // The base call resets just the flag; otherwise setEnabled(true) would see no change and
        // return without adding the ghost again.
        VxComponent::setEnabled(false);
        setEnabled(true);
    }
    // Deleted last, once the ghost no longer points to it.
    delete previous;
}

void VxComponentCollision::emitCollide(bool value)
{
    const std::shared_ptr<VxModelComponent> model = this->model();
    if (compound() != nullptr && model) {
        compound()->emitBool(this, model->attribute("Collide"), value);
    }
}
