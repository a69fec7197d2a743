/*
 * Builds a node whose look and behaviour come from the components of one game asset, and keeps a
 * list of its 3D model components in step with the container. Construction fills the container,
 * then that list, then makes the script twin; initEntity() later initialises the components, and
 * update() runs the node, the components and the object animation in turn. Box queries merge
 * component boxes in model units and carry them outward through the node and its ancestors. For an
 * interface object the pose is read as a base plus the animation offset of the current state and
 * time, so moves made by other code survive.
 */
#include "scene3d/entities/VxEntityAssetCc.h"

#include "behaviours/world3d/VxComponentAnimation3D.h"
#include "components/VxComponent.h"
#include "core/VxDataRepair.h"
#include "core/VxModelCast.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/scene/Camera.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxBaseModelObject.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxPScreenUi.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/rendering/VxShadowmapPass.h"
#include "scene3d/rendering/VxSprite3D.h"
#include "script/VxScriptClassTable.h"

#include <algorithm>
#include <limits>

namespace {

// Judges by the component's model, whereas animation3DComponents() goes by the C++ class. Null
// counts as no 3D model, so removeComponent() may ask before it has checked its argument.
bool isModel3D(const VxComponent* component)
{
    return component != nullptr && modelCast<VxModelComponentAnimation3D>(component->model()) != nullptr;
}

// The kinds whose display boxes make the entity's boxes.
bool hasDisplayBox(const VxComponent* component)
{
    return isModel3D(component) ||
           (component != nullptr && modelCast<VxModelComponentAnimation>(component->model()) != nullptr);
}

// Runs in the constructor's initialiser list, where the model may still be null; a null model then
// becomes a null asset.
std::shared_ptr<VxModel> assetOf(const std::shared_ptr<VxModelEntityAsset>& model)
{
    return model ? std::shared_ptr<VxModel>(model->asset()) : nullptr;
}

// The transform of a node in model units: translation by its position / 50,
// its rotation, its scale.
engine::Mat4 modelUnitTransform(const engine::Node* node)
{
    // A node at x = 100 lies at 2 in model units. Rotation and scale carry no length, so they are
    // taken over unconverted.
    const engine::Vec3 position = node->getPosition3D() * (1.0f / VxEntityCc::kNodeUnitsPerModelUnit);
    return engine::Mat4::createTranslation(position) * engine::Mat4::createRotation(node->getRotationQuat()) *
           engine::Mat4::createScale(engine::Vec3(node->getScaleX(), node->getScaleY(), node->getScaleZ()));
}

// Whether the scene draws in 2D only ("Essential Mode" and "2D Mode").
bool drawsIn2DOnly(const VxScreenScene3D* scene)
{
    // The scene must not be null; setGlobalZOrder() tests that first. A scene without a model
    // counts as one that draws in 3D.
    const std::shared_ptr<VxModelScene>& model = scene->model();
    return model && model->essentialMode() && model->mode2D();
}

} // namespace

// Virtual calls made while a base is being constructed do not reach this class's overrides, such
// as scene() and entityModel(). The container is therefore started with Deferred and filled in the
// body, when both bases stand.
VxEntityAssetCc::VxEntityAssetCc(const std::shared_ptr<VxModelEntityAsset>& model, VxScreenScene3D* scene)
    : VxEntityCc(model, scene), VxCompound(assetOf(model), Deferred{})
{
    // The components ask this entity for its scene and model while built.
    buildComponents();
    // Has to follow the build, because it scans components().
    collectModelComponents();
    // A null model enters neither branch: no name is set and nothing is reported, as when the
    // other constructor is given a null object.
    if (const std::shared_ptr<VxModelAsset> asset = model ? model->asset() : nullptr) {
        setName(asset->name());
    } else if (model) {
        // A reference to no asset, or to a model that is none (the entity
        // itself), leaves the entity without components.
        VxDataRepair::report("VxEntityAssetCc", *model, "Asset",
                             "names no asset (nothing, or a model that is no asset); the entity has no components");
    }
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kEntity, this);
}

// Delegates first, so components and twin exist before the object's placement is applied. While
// the delegated constructor runs, objectModel_ is still null and isInterfaceEntity() answers
// false.
VxEntityAssetCc::VxEntityAssetCc(const std::shared_ptr<VxBaseModelObject>& object, VxScreenScene3D* scene)
    : VxEntityAssetCc(object ? object->firstEntityAssetChild() : nullptr, scene)
{
    objectModel_ = object;
    if (!objectModel_) {
        return;
    }
    // Sampled at time 0 of state 0, which are also the starting values of objectTime_ and
    // objectState_, so the first animateObject() compares against the pose shown here.
    lastObjectPosition_ = objectModel_->positionAt(0.0f, 0);
    lastObjectRotation_ = objectModel_->rotationAt(0.0f, 0);
    lastObjectScale_ = objectModel_->scaleAt(0.0f, 0);
    setPosition(lastObjectPosition_);
    setRotation(lastObjectRotation_);
    setObjectScale(lastObjectScale_);
    // Read once: animateObject() follows position, rotation and scale, but not the depth.
    setLocalZOrder(valueOf(objectModel_->zDepthAttribute()));
}

VxEntityAssetCc::~VxEntityAssetCc()
{
    setTearingDown();
    // The listeners still find the components, their list and the object model, which are let go
    // after this call.
    runDestroyListeners();
    modelComponents_.clear();
    objectModel_.reset();
    // The container part (deleting every component) goes next, then the
    // entity part.
}

// Clears the list first, so a repeated call leaves no duplicates. Afterwards addComponent() and
// removeComponent() keep it current without a new scan.
void VxEntityAssetCc::collectModelComponents()
{
    modelComponents_.clear();
    for (VxComponent* component : components()) {
        if (isModel3D(component)) {
            modelComponents_.push_back(component);
        }
    }
}

VxEntityAssetCc* VxEntityAssetCc::entity() const
{
    return const_cast<VxEntityAssetCc*>(this);
}

std::shared_ptr<VxModelEntityAsset> VxEntityAssetCc::entityModel() const
{
    return modelCast<VxModelEntityAsset>(VxEntityCc::model());
}

bool VxEntityAssetCc::isScenePaused() const
{
    // Without a scene, as on interface screens, the entity counts as running.
    return scene() != nullptr && scene()->isPaused();
}

VxCompound* VxEntityAssetCc::budgetOwner() const
{
    return scene();
}

void VxEntityAssetCc::initEntity()
{
    initComponents();
}

// Both bases have an update(), so each is called by name. The object animation reads the pose that
// the first two leave behind, which is why it comes last.
void VxEntityAssetCc::update(float dt)
{
    VxEntityCc::update(dt);
    VxCompound::update(dt);
    animateObject(dt);
}

void VxEntityAssetCc::setGlobalZOrder(float globalZOrder)
{
    // Both settings must be on for a scene to count as 2D only; with just one of them the order is
    // dropped, for the node as well as the components.
    if (scene() != nullptr && !drawsIn2DOnly(scene())) {
        return;
    }
    VxEntityCc::setGlobalZOrder(globalZOrder);
    orderGlobalDepth(globalZOrder);
}

void VxEntityAssetCc::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags)
{
    std::vector<VxSprite3D*> hidden;
    const VxScreenScene3D* owner = scene();
    if (owner != nullptr && owner->currentPass() != nullptr &&
        owner->currentPass()->typeHash() == VxShadowmapPass::staticTypeHash()) {
        for (VxComponent* component : modelComponents_) {
            auto* model = dynamic_cast<VxComponentAnimation3D*>(component);
            VxSprite3D* sprite = model != nullptr ? model->sprite() : nullptr;
            // A sprite that is already invisible is not recorded, so the loop at the end does not
            // show something that other code had hidden.
            if (sprite != nullptr && sprite->isVisible() && (!model->castShadow() || model->hasBlending())) {
                sprite->setVisible(false);
                hidden.push_back(sprite);
            }
        }
    }
    // The sprites have to stay hidden until this call returns, since it is the one that walks and
    // draws the children.
    VxEntityCc::visit(renderer, parentTransform, parentFlags);
    for (VxSprite3D* sprite : hidden) {
        sprite->setVisible(true);
    }
}

std::vector<VxComponentAnimation3D*> VxEntityAssetCc::animation3DComponents() const
{
    std::vector<VxComponentAnimation3D*> found;
    for (VxComponent* component : components()) {
        if (auto* model = dynamic_cast<VxComponentAnimation3D*>(component)) {
            found.push_back(model);
        }
    }
    return found;
}

void VxEntityAssetCc::setShadowsEnabled(bool enabled)
{
    for (VxComponentAnimation3D* model : animation3DComponents()) {
        if (enabled) {
            // A model whose own setting is off stays without shadows here too: it gets (false,
            // true), while switching everything off passes (false, false).
            model->setReceiveShadows(model->receiveShadow(), true);
        } else {
            model->setReceiveShadows(false, false);
        }
    }
}

VxComponent* VxEntityAssetCc::addComponent(const std::string& kind, const std::string& name)
{
    VxComponent* component = VxCompound::addComponent(kind, name);
    // With a null result the depth and the list stay untouched, and the caller receives the null.
    if (component != nullptr) {
        component->setGlobalDepth(getGlobalZOrder());
        if (isModel3D(component)) {
            modelComponents_.push_back(component);
        }
    }
    return component;
}

void VxEntityAssetCc::removeComponent(VxComponent* component)
{
    // The list entry goes before the base call: isModel3D() reads the component, which may no
    // longer exist once the container has removed it.
    if (isModel3D(component)) {
        auto found = std::find(modelComponents_.begin(), modelComponents_.end(), component);
        if (found != modelComponents_.end()) {
            modelComponents_.erase(found);
        }
    }
    VxCompound::removeComponent(component);
}

void VxEntityAssetCc::forceInit()
{
    if (VxScreenScene3D* owner = VxEntityCc::scene()) {
        owner->forceInit(this);
    }
}

// Tests boxes, not surfaces, so a ray can hit here and still pass beside the visible shape.
bool VxEntityAssetCc::intersectsRay(const engine::Ray& ray, float* distance) const
{
    float nearest = std::numeric_limits<float>::max();
    bool hit = false;
    for (const VxComponent* component : components()) {
        // Components of other kinds get a default box, which is empty and so is skipped before the
        // ray test.
        const engine::AABB box = hasDisplayBox(component) ? component->worldAABB() : engine::AABB();
        float at = 0.0f;
        if (!box.isEmpty() && ray.intersects(box, &at)) {
            hit = true;
            // Hits at 12, 7 and 9 leave 7.
            nearest = std::min(nearest, at);
        }
    }
    if (distance != nullptr) {
        *distance = nearest;
    }
    return hit;
}

engine::AABB VxEntityAssetCc::localAABB() const
{
    // Starts empty rather than at the origin, so the origin is not drawn into the merge.
    engine::AABB box;
    for (const VxComponent* component : components()) {
        if (hasDisplayBox(component)) {
            box.merge(component->transformedAABB());
        }
    }
    return box;
}

engine::AABB VxEntityAssetCc::transformedAABB() const
{
    engine::AABB box = localAABB();
    // An axis-aligned box is refitted after turning and can grow: a unit square turned by 45
    // degrees needs a box about 1.41 wide.
    box.transform(modelUnitTransform(this));
    return box;
}

engine::OBB VxEntityAssetCc::transformedOBB() const
{
    engine::OBB box(localAABB());
    // The oriented box turns with the node instead of being refitted, so it stays tighter than
    // transformedAABB() under rotation.
    box.transform(modelUnitTransform(this));
    return box;
}

engine::AABB VxEntityAssetCc::worldAABB() const
{
    engine::AABB box = transformedAABB();
    // Goes from the parent up to the root, since each transform is relative to the next node out.
    // An entity at x = 100 under a parent at x = 50, both unturned and unscaled, ends at 2 + 1 = 3
    // model units.
    for (const engine::Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        box.transform(modelUnitTransform(ancestor));
    }
    return box;
}

engine::OBB VxEntityAssetCc::worldOBB() const
{
    engine::OBB box = transformedOBB();
    for (const engine::Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        box.transform(modelUnitTransform(ancestor));
    }
    return box;
}

void VxEntityAssetCc::registerEntityProxies()
{
    VxPScreenUi::EntityProxyRow row;
    row.create = [](const std::shared_ptr<VxModelObjectEntityProxy>& proxy) -> engine::Node* {
        // The cast picks the constructor for interface objects over the one for entity models.
        auto* entity = new VxEntityAssetCc(std::static_pointer_cast<VxBaseModelObject>(proxy), nullptr);
        // The reference from new passes to the autorelease pool, so the receiver must retain the
        // node to keep it.
        entity->autorelease();
        entity->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2), true);
        // There is no scene to call initEntity() here, so the components are initialised and then
        // started on the spot.
        entity->initComponents();
        entity->startComponents();
        return entity;
    };
    row.isRemoved = [](engine::Node* node) {
        const auto* entity = dynamic_cast<const VxEntityAssetCc*>(node);
        return entity != nullptr && entity->isRemoved();
    };
    VxPScreenUi::setEntityProxyRow(std::move(row));
}

// Takes off the offset of the current time and state, so it must run before either changes, and
// objectModel_ must be set. With x = 130 and an offset of 30 the base is 100; a next offset of 35
// gives 135. Had a script moved the node to 150, the base would be 120 and the result 155.
VxEntityAssetCc::ObjectPose VxEntityAssetCc::objectBase() const
{
    ObjectPose base;
    base.position = getPosition() - objectModel_->positionOffsetAt(objectTime_, objectState_);
    base.rotation = getRotation() - objectModel_->rotationOffsetAt(objectTime_, objectState_);
    base.scale = engine::Vec2(getScaleX(), getScaleY()) - objectModel_->scaleOffsetAt(objectTime_, objectState_);
    return base;
}

void VxEntityAssetCc::animateObject(float dt)
{
    if (!objectModel_) {
        return;
    }
    const ObjectPose base = objectBase();
    objectTime_ += dt;
    const engine::Vec2 position = objectModel_->positionAt(objectTime_, objectState_);
    // The node is written only when the sample changed; position, rotation and scale are decided
    // separately.
    if (position != lastObjectPosition_) {
        lastObjectPosition_ = position;
        setPosition(base.position + objectModel_->positionOffsetAt(objectTime_, objectState_));
    }
    const float rotation = objectModel_->rotationAt(objectTime_, objectState_);
    if (rotation != lastObjectRotation_) {
        lastObjectRotation_ = rotation;
        setRotation(base.rotation + objectModel_->rotationOffsetAt(objectTime_, objectState_));
    }
    const engine::Vec2 scale = objectModel_->scaleAt(objectTime_, objectState_);
    if (scale != lastObjectScale_) {
        lastObjectScale_ = scale;
        setObjectScale(base.scale + objectModel_->scaleOffsetAt(objectTime_, objectState_));
    }
}

// An object scale has two parts, so the node's Z scale stays as it is.
void VxEntityAssetCc::setObjectScale(const engine::Vec2& scale)
{
    setScaleX(scale.x);
    setScaleY(scale.y);
}

// Setting the current state again also restarts it from time 0. Without an interface object just
// the two values are noted.
void VxEntityAssetCc::setObjectState(std::int32_t state)
{
    if (!objectModel_) {
        objectState_ = state;
        objectTime_ = 0.0f;
        return;
    }
    // Taken while the old state and time still hold. With x = 130 and an old offset of 30 the base
    // is 100; if the new state starts at offset -10, the node goes to 90.
    const ObjectPose base = objectBase();
    objectState_ = state;
    objectTime_ = 0.0f;
    setPosition(base.position + objectModel_->positionOffsetAt(0.0f, state));
    setRotation(base.rotation + objectModel_->rotationOffsetAt(0.0f, state));
    setObjectScale(base.scale + objectModel_->scaleOffsetAt(0.0f, state));
}
