/*
 * Binds a scene node to an entity model and keeps the node's transform in step with it. Position,
 * rotation and scale take one route, whether they come from the constructor, a changed attribute
 * or keyframe playback: they are mended first, then converted and set. Physics reads the placement
 * back from the node's world transform, with the unit conversion undone. Linked entities and
 * linkers are held as plain pointers, so whichever side goes first has to be taken out of the
 * other's list.
 */
#include "scene3d/entities/VxEntityCc.h"

#include "core/attributes/VxBaseAttribute.h"
#include "engine/math/AABB.h"
#include "engine/scene/Camera.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"

#include <LinearMath/btTransform.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Model units per node unit, for the physics world.
constexpr float kModelUnitsPerNodeUnit = 0.02f;
// A world axis shorter than this after Gram-Schmidt counts as collapsed.
constexpr float kCollapsedAxis = 1e-6f;

} // namespace

// Virtual calls made from here reach this class or its bases, since the subclass part is not built
// yet. A subclass that overrides setPosition3D, as the camera entity does, still has the model's
// start position set on the node itself.
VxEntityCc::VxEntityCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxBaseModelConsumer<VxModelEntity>(model), scene_(scene)
{
    if (model) {
        applyPosition(model->position());
        applyRotation(model->rotation());
        applyScale(model->scale());
        setVisible(!model->hidden());
        animated_ = model->isAnimated();
    }
    if (animated_) {
        // A step of 0 adds the keyframe offsets at time 0, so an animated entity does not stand at
        // its bare static values until its first update.
        VxEntityCc::update(0.0f);
    }
}

VxEntityCc::~VxEntityCc()
{
    // Comes first so that listeners still find this entity's model and lists intact.
    runDestroyListeners();
    // The entities linked to this one forget it here as well: a linker that
    // went before it without a joint left their lists as they were, and no
    // longer tells them.
    const std::vector<VxEntityCc*> linked = std::move(linkedEntities_);
    linkedEntities_.clear();
    for (VxEntityCc* entity : linked) {
        // An entity linked to itself is skipped: its own list is already empty.
        if (entity != this) {
            entity->removeLinkedEntity(this);
        }
    }
    releaseJsObject();
}

void VxEntityCc::runDestroyListeners()
{
    // The swap leaves the member map free to change while the listeners run. One that a listener
    // adds lands in the emptied map and is called in the next round.
    while (!destroyListeners_.empty()) {
        std::map<const void*, DestroyListener> listeners;
        listeners.swap(destroyListeners_);
        for (auto& entry : listeners) {
            if (entry.second) {
                entry.second(this);
            }
        }
    }
}

void VxEntityCc::addDestroyListener(const void* key, DestroyListener listener)
{
    destroyListeners_.emplace(key, std::move(listener));
}

void VxEntityCc::removeDestroyListeners(const void* key)
{
    destroyListeners_.erase(key);
}

void VxEntityCc::addLinkedEntity(VxEntityCc* entity)
{
    linkedEntities_.push_back(entity);
}

void VxEntityCc::removeLinkedEntity(VxEntityCc* entity)
{
    linkedEntities_.erase(std::remove(linkedEntities_.begin(), linkedEntities_.end(), entity), linkedEntities_.end());
}

void VxEntityCc::addLinker(VxEntityLinkerCc* linker)
{
    if (std::find(linkers_.begin(), linkers_.end(), linker) == linkers_.end()) {
        linkers_.push_back(linker);
    }
}

void VxEntityCc::removeLinker(VxEntityLinkerCc* linker)
{
    linkers_.erase(std::remove(linkers_.begin(), linkers_.end(), linker), linkers_.end());
}

engine::Vec3 VxEntityCc::mended(const engine::Vec3& value, const engine::Vec3& fallback, float bound,
                                const char* attribute) const
{
    const std::shared_ptr<VxModelEntity>& entityModel = consumedModel();
    if (!entityModel) {
        // Without a model, one unusable component replaces the whole vector by the fallback.
        return VxPhysicsGuard3D::usable(value, bound) ? value : fallback;
    }
    return VxPhysicsGuard3D::fromData(value, fallback, bound, *entityModel, attribute);
}

void VxEntityCc::applyPosition(const engine::Vec3& position)
{
    // The bound is checked in model units, before the factor: 2 passes as 2 and is set as 100.
    setPosition3D(mended(position, engine::Vec3::ZERO, VxPhysicsGuard3D::kLength, "Position") * kNodeUnitsPerModelUnit);
}

void VxEntityCc::applyRotation(const engine::Vec3& degrees)
{
    setRotationQuat(quaternionFromRotation(mended(degrees, engine::Vec3::ZERO, VxPhysicsGuard3D::kAngle, "Rotation")));
}

void VxEntityCc::applyScale(const engine::Vec3& scale)
{
    const engine::Vec3 usable = mended(scale, engine::Vec3::ONE, VxPhysicsGuard3D::kFactor, "Scale");
    setScaleX(usable.x);
    setScaleY(usable.y);
    setScaleZ(usable.z);
}

void VxEntityCc::update(float dt)
{
    const std::shared_ptr<VxModelEntity>& entityModel = consumedModel();
    if (!animated_ || !entityModel) {
        return;
    }
    animationTime_ += dt;
    if (entityModel->looped()) {
        // "Duration" counts thirtieths of a second: 90 gives 3 s, and a time of 3.02 goes back to
        // 0.02. Keeping the overshoot, instead of restarting at 0, stops the loop from drifting.
        const double duration = static_cast<double>(entityModel->duration()) * (1.0 / 30.0);
        if (static_cast<double>(animationTime_) >= duration) {
            animationTime_ = static_cast<float>(static_cast<double>(animationTime_) - duration);
        }
    }
    // The sum is what gets mended, not its parts. Scale is added as well, not multiplied: a static
    // 1 with an offset of 0.5 gives 1.5, so a keyframe scale that changes nothing is 0.
    applyPosition(entityModel->positionAt(animationTime_) + entityModel->position());
    applyRotation(entityModel->rotationAt(animationTime_) + entityModel->rotation());
    applyScale(entityModel->scaleAt(animationTime_) + entityModel->scale());
}

bool VxEntityCc::isVisibleFromCamera(const engine::Camera* camera) const
{
    if (camera == nullptr) {
        return false;
    }
    const engine::Vec3 origin = getNodeToWorldTransform().getTranslation();
    return camera->isVisibleInFrustum(engine::AABB(origin, origin));
}

bool VxEntityCc::intersectsRay(const engine::Ray&, float*) const
{
    return false;
}

void VxEntityCc::physicsTransform(btTransform& transform, bool positionOnly) const
{
    const engine::Mat4 world = getNodeToWorldTransform();
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    if (!positionOnly) {
        bool collapsed = getScaleX() == 0.0f || getScaleY() == 0.0f || getScaleZ() == 0.0f;
        engine::Vec3 axes[3];
        for (int i = 0; i < 3 && !collapsed; ++i) {
            // Column i of the world matrix, less its share along the axes already done. With
            // columns (2, 0, 0) and (1, 3, 0), the first becomes (1, 0, 0) and the second (0, 3,
            // 0), then (0, 1, 0). This takes out scale and shear, which a Bullet basis must not
            // carry.
            engine::Vec3 axis(world.m[i * 4], world.m[i * 4 + 1], world.m[i * 4 + 2]);
            for (int j = 0; j < i; ++j) {
                axis -= axes[j] * axes[j].dot(axis);
            }
            const float length = axis.length();
            // Written as a negated comparison so that a NaN length counts as collapsed too.
            collapsed = !(length > kCollapsedAxis) || !std::isfinite(length);
            if (!collapsed) {
                axes[i] = axis * (1.0f / length);
            }
        }
        if (collapsed) {
            const engine::Quaternion q = getRotationQuat();
            basis.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
        } else {
            // Bullet's rows; the axes are the columns.
            basis.setValue(axes[0].x, axes[1].x, axes[2].x, axes[0].y, axes[1].y, axes[2].y, axes[0].z, axes[1].z,
                           axes[2].z);
        }
    }
    const engine::Vec3 origin = world.getTranslation() * kModelUnitsPerNodeUnit;
    transform.setBasis(basis);
    transform.setOrigin(btVector3(origin.x, origin.y, origin.z));
}

void VxEntityCc::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange)
{
    const std::shared_ptr<VxModelEntity>& entityModel = consumedModel();
    if (attribute == nullptr || !entityModel) {
        return;
    }
    // The value is read from the model, not from the attribute. On an animated entity it shows
    // without its keyframe offset until the next update.
    const std::string& name = attribute->name();
    if (name == "Position") {
        applyPosition(entityModel->position());
    } else if (name == "Rotation") {
        applyRotation(entityModel->rotation());
    } else if (name == "Scale") {
        applyScale(entityModel->scale());
    } else if (name == "Hidden") {
        setVisible(!entityModel->hidden());
    }
}
