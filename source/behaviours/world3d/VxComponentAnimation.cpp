/*
 * Plays an animation as part of a 3D entity, either directly under the entity or inside a
 * billboard or sprite container. setCompound copies the model's settings into fields, then
 * createAnimation builds the player and attachAnimation places it in the node tree. Later setters
 * change the fields and the live player, and a change of mode attaches the same player again. The
 * component holds its own reference to the player and to the container, so both must be released
 * through dropPlayer and dropContainer.
 */
#include "behaviours/world3d/VxComponentAnimation.h"

#include "components/VxCompound.h"
#include "core/VxModelCast.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/3d/BillBoard.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/resources/VxModelAnimation.h"
#include "models/screens/VxModelScene.h"
#include "player/world2d/VxPAnimationObject.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/VxSprite3D.h"
#include "script/VxScriptClassTable.h"

#include <limits>

namespace {

// Whether the entity's scene draws in 2D only ("Essential Mode" and "2D Mode").
bool drawsIn2DOnly(const VxEntityAssetCc* entity)
{
    // A missing entity, scene or scene model counts as not 2D only.
    const VxScreenScene3D* scene = entity != nullptr ? entity->scene() : nullptr;
    const std::shared_ptr<VxModelScene> model = scene != nullptr ? scene->model() : nullptr;
    return model && model->essentialMode() && model->mode2D();
}

} // namespace

VxComponentAnimation::VxComponentAnimation()
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kAnimationComponent, this);
}

VxComponentAnimation::~VxComponentAnimation()
{
    dropPlayer();
}

std::shared_ptr<VxModelComponentAnimation> VxComponentAnimation::componentModel() const
{
    return modelCast<VxModelComponentAnimation>(model());
}

engine::Node* VxComponentAnimation::animationNode() const
{
    return player_;
}

void VxComponentAnimation::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    const std::shared_ptr<VxModelComponentAnimation> own = componentModel();
    if (!own) {
        return;
    }
    animationModel_ = own->animation();
    position_ = own->position3D();
    rotation_ = own->rotation3D();
    scale_ = own->scale3D();
    color_ = own->color();
    mode3D_ = own->mode3D();
    billboard_ = own->billboard();
    depthOrder_ = own->depthOrder();
    // Must follow the copies above, since it reads the animation, the transform and the mode from
    // the fields.
    createAnimation();
    const VxBaseAttribute* enabled = own->attribute("Enabled");
    // Starts by itself only when nothing is connected to the port; with a connection, the
    // animation waits for receiveBool.
    if (enabled != nullptr && enabled->connections().empty()) {
        setEnabled(true);
    }
}

void VxComponentAnimation::dropContainer()
{
    // The release pairs with the retain in attachAnimation. Clearing the pointer makes a repeated
    // call harmless.
    if (container_ != nullptr) {
        container_->removeFromParent();
        container_->release();
        container_ = nullptr;
    }
}

void VxComponentAnimation::dropPlayer()
{
    if (player_ != nullptr) {
        player_->removeFromParent();
        // Gives up the reference held since the player was created with new in createAnimation.
        player_->release();
        player_ = nullptr;
    }
    dropContainer();
}

void VxComponentAnimation::createAnimation()
{
    dropPlayer();
    const std::shared_ptr<VxModelComponentAnimation> own = componentModel();
    VxEntityAssetCc* owner = entity();
    // If any of these is missing, or the animation has no frames, player_ stays null, which is why
    // the other methods test it.
    if (own && owner != nullptr && animationModel_ && !animationModel_->frames().empty()) {
        player_ = new VxPAnimationObject(animationModel_, nullptr, true);
        // Hidden and stopped while it is being set up; the setEnabled call at the end decides
        // whether it shows and runs.
        player_->setVisible(false);
        player_->stop();
        player_->setAdditive(own->additiveBlending());
        player_->setRotation3D(rotation_);
        player_->setPosition3D(position_);
        player_->setScaleX(scale_.x);
        player_->setScaleY(scale_.y);
        player_->setCameraMask(owner->getCameraMask(), true);
        // The base version is named on purpose: this class's globalDepth answers with the Z
        // position or the depth order instead.
        player_->setGlobalZOrder(VxComponent::globalDepth());
        const engine::Color4F color = own->color();
        // Colour channels are kept as 0 to 255 and the player takes 0 to 1, so 51 becomes 0.2.
        player_->setColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
        // The container is looked up when the loop ends, not now, so a component without one at
        // that moment emits nothing.
        player_->setLoopCallback([this] {
            if (compound() != nullptr) {
                compound()->emitBool(this, attribute("End"), true);
            }
        });
        attachAnimation();
    }
    // Applies the current flag to the new player: an enabled component restarts it and shows it, a
    // disabled one keeps it hidden.
    setEnabled(isEnabled());
}

void VxComponentAnimation::attachAnimation()
{
    VxEntityAssetCc* owner = entity();
    if (player_ == nullptr) {
        return;
    }
    // The player leaves its old parent before the old container is dropped. It survives without a
    // parent because the component still holds its reference.
    player_->removeFromParentAndCleanup(false);
    dropContainer();
    if (owner == nullptr) {
        return;
    }
    // In 2D mode there is no container, and the depth order places the player among the entity's
    // children.
    if (!mode3D_) {
        owner->addChild(player_, depthOrder_);
        return;
    }
    // A scene that draws in 2D only gets a plain sprite even when a billboard is asked for.
    const bool flat2D = drawsIn2DOnly(owner);
    if (billboard_ && !flat2D) {
        container_ = engine::BillBoard::create(engine::BillBoard::Mode::VIEW_POINT_ORIENTED);
    } else {
        VxSprite3D* sprite = VxSprite3D::create();
        if (sprite != nullptr) {
            const std::shared_ptr<VxModelComponentAnimation> own = componentModel();
            // Back faces are drawn for a two-sided model or a 2D-only scene, and culled otherwise.
            sprite->setCullFaceEnabled(!((own && own->twoSided()) || flat2D));
        }
        container_ = sprite;
    }
    if (container_ == nullptr) {
        return;
    }
    // The component's own reference, kept apart from the one the parent takes, so that
    // dropContainer can detach first and release afterwards.
    container_->retain();
    container_->addChild(player_);
    container_->setCameraMask(owner->getCameraMask(), true);
    // In 3D mode the order among the entity's children comes from the player's Z position, not
    // from the depth order.
    owner->addChild(container_, wholeInt32(player_->getPositionZ() * VxEntityCc::kNodeUnitsPerModelUnit));
}

void VxComponentAnimation::update(float dt)
{
    // The player is updated whether or not the component is enabled.
    if (player_ != nullptr) {
        player_->update(dt);
    }
}

void VxComponentAnimation::setEnabled(bool enabled)
{
    VxComponent::setEnabled(enabled);
    if (player_ == nullptr) {
        return;
    }
    // Enabling a component that is already enabled also restarts its animation from here.
    if (enabled) {
        player_->restart();
    }
    player_->setVisible(enabled);
}

void VxComponentAnimation::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (!matchesAttribute(port, "Enabled")) {
        return;
    }
    setEnabled(value);
    // Each true value spawns again, even if the component was already enabled. setEnabled comes
    // first, so the player has restarted by then.
    if (player_ != nullptr && value) {
        player_->spawnAssetInWorld();
    }
}

void VxComponentAnimation::receiveVec3(VxComponent*, VxBaseAttribute* port, engine::Vec3 value)
{
    // A rotation that arrives while there is no player is dropped, whereas setRotation stores it
    // for the next one.
    if (player_ != nullptr && port != nullptr && port->name() == "Rotation 3D") {
        rotation_ = value;
        player_->setRotation3D(value);
    }
}

float VxComponentAnimation::setGlobalDepth(float depth)
{
    VxComponent::setGlobalDepth(depth);
    if (player_ != nullptr) {
        player_->setGlobalZOrder(depth);
    }
    return depth;
}

float VxComponentAnimation::globalDepth() const
{
    if (player_ == nullptr) {
        // With no player the answer is the largest finite float, so no finite depth is greater.
        return std::numeric_limits<float>::max();
    }
    if (mode3D_) {
        return player_->getPositionZ();
    }
    const std::shared_ptr<VxModelComponentAnimation> own = componentModel();
    return own ? static_cast<float>(own->depthOrder()) : 0.0f;
}

void VxComponentAnimation::setAnimation(const std::shared_ptr<VxModelAnimation>& animation)
{
    // Taken before createAnimation destroys the old player, because the rebuild sets visibility
    // from the enabled flag. If there was no player, the new one is shown.
    const bool visible = player_ == nullptr || player_->isVisible();
    animationModel_ = animation;
    createAnimation();
    if (player_ != nullptr) {
        player_->setVisible(visible);
    }
}

void VxComponentAnimation::set3DMode(bool mode3D)
{
    if (mode3D != mode3D_) {
        mode3D_ = mode3D;
        attachAnimation();
    }
}

void VxComponentAnimation::setBillboard(bool billboard)
{
    if (billboard != billboard_) {
        billboard_ = billboard;
        // Only 3D mode has a container to exchange; in 2D mode the value is kept for a later
        // set3DMode.
        if (mode3D_) {
            attachAnimation();
        }
    }
}

void VxComponentAnimation::setColor(const engine::Color4F& color)
{
    color_ = color;
    if (player_ != nullptr) {
        player_->setColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    }
}

void VxComponentAnimation::setDepthOrder(std::int32_t order)
{
    depthOrder_ = order;
    if (player_ != nullptr) {
        player_->setLocalZOrder(order);
    }
}

void VxComponentAnimation::setPosition(const engine::Vec3& position)
{
    position_ = position;
    if (player_ != nullptr) {
        player_->setPosition3D(position);
    }
}

void VxComponentAnimation::setRotation(const engine::Vec3& degrees)
{
    // Stored even without a player, so that createAnimation can give it to the next one;
    // setPosition and setScale work the same way.
    rotation_ = degrees;
    if (player_ != nullptr) {
        player_->setRotation3D(degrees);
    }
}

void VxComponentAnimation::setScale(const engine::Vec2& scale)
{
    scale_ = scale;
    if (player_ != nullptr) {
        player_->setScaleX(scale.x);
        player_->setScaleY(scale.y);
    }
}

engine::AABB VxComponentAnimation::flatBox() const
{
    if (player_ == nullptr) {
        return engine::AABB();
    }
    const engine::Rect rect = player_->getBoundingBox();
    // Both corners have Z 0, so the box has no thickness until a transform tilts it.
    return engine::AABB(engine::Vec3(rect.getMinX(), rect.getMinY(), 0),
                        engine::Vec3(rect.getMaxX(), rect.getMaxY(), 0));
}

engine::AABB VxComponentAnimation::localAABB() const
{
    // The identity matrix leaves only the conversion to model units, without the player's own
    // transform.
    return boxInModelUnits(flatBox(), engine::Mat4::IDENTITY);
}

engine::AABB VxComponentAnimation::transformedAABB() const
{
    // The parent is the entity in 2D mode but the container in 3D mode, so the result is relative
    // to whichever holds the player.
    return player_ != nullptr ? boxInModelUnits(flatBox(), player_->getNodeToParentTransform()) : engine::AABB();
}

engine::AABB VxComponentAnimation::worldAABB() const
{
    return player_ != nullptr ? boxInModelUnits(flatBox(), player_->getNodeToWorldTransform()) : engine::AABB();
}

engine::OBB VxComponentAnimation::transformedOBB() const
{
    // An oriented box can turn with the player, where the axis-aligned versions must grow to
    // enclose a rotated one.
    return player_ != nullptr ? orientedBoxInModelUnits(flatBox(), player_->getNodeToParentTransform()) : engine::OBB();
}

engine::OBB VxComponentAnimation::worldOBB() const
{
    return player_ != nullptr ? orientedBoxInModelUnits(flatBox(), player_->getNodeToWorldTransform()) : engine::OBB();
}
