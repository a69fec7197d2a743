/*
 * Builds a motion streak from the component's model and moves its head after the owning entity.
 * init makes the streak once and hangs it in the entity's parent; from then on update derives the
 * sweep axis from the distance moved since the last call and places the head. Signals and colours
 * act on the same streak_ pointer, which stays null until init has succeeded, so each method tests
 * it first.
 */
#include "behaviours/world3d/VxComponentTrail.h"

#include "core/VxModelCast.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/3d/MotionStreak3D.h"
#include "engine/base/BlendFunc.h"
#include "engine/math/Mat4.h"
#include "models/components/VxModelComponentTrail.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "script/VxScriptClassTable.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// The names are compared exactly; any other text, an empty one included, blends additively.
engine::BlendFunc trailBlendFunc(const std::string& blending)
{
    if (blending == "kDisabled") {
        return engine::BlendFunc::DISABLE;
    }
    if (blending == "kAlphaPremultiplied") {
        return engine::BlendFunc::ALPHA_PREMULTIPLIED;
    }
    if (blending == "kAlphaNonPremultiplied") {
        return engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    return engine::BlendFunc::ADDITIVE;
}

} // namespace

VxComponentTrail::VxComponentTrail()
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kComponentTrail, this);
}

VxComponentTrail::~VxComponentTrail()
{
    // The release pairs with the retain in init, which keeps the pointer valid after the parent
    // has let go of the streak.
    if (streak_ != nullptr) {
        streak_->removeFromParent();
        streak_->release();
    }
}

void VxComponentTrail::init()
{
    const std::shared_ptr<VxModelComponentTrail> own = modelCast<VxModelComponentTrail>(model());
    VxEntityAssetCc* owner = entity();
    // A second init stops here, so a streak already held is not overwritten and its reference
    // lost.
    if (!own || owner == nullptr || streak_ != nullptr) {
        return;
    }
    engine::Texture2D* texture = nullptr;
    if (const std::shared_ptr<VxModelSpriteContainer> sprites = own->texture()) {
        texture = sprites->textureAt(0);
    }
    if (texture == nullptr) {
        texture = dummyTexture();
    }
    streak_ = engine::MotionStreak3D::create(own->fade(), 10.0f, own->width(), engine::Color3B(255, 255, 255), texture);
    if (streak_ == nullptr) {
        return;
    }
    streak_->retain();
    streak_->setCameraMask(owner->getCameraMask(), true);
    const engine::Color4F color = own->color();
    // Must follow the creation of the streak, as setColor drops the colour while there is none.
    setColor(color.r, color.g, color.b);
    streak_->setOpaque(false);
    streak_->setBlendFunc(trailBlendFunc(own->blending()));
    if (engine::Node* parent = owner->getParent()) {
        parent->addChild(streak_, wholeInt32(own->position().z * VxEntityCc::kNodeUnitsPerModelUnit));
    }
    const VxBaseAttribute* enabled = own->attribute("Enabled");
    // A connected "Enabled" starts hidden whatever the model's value, and waits for a signal to
    // show it.
    streak_->setVisible(enabled != nullptr && enabled->connections().empty() && own->enabled());
    // A signal kept from before init outranks the model: 1 shows, -1 hides, and the slot is then
    // emptied.
    if (pendingVisibility_ != 0) {
        streak_->setVisible(pendingVisibility_ == 1);
        pendingVisibility_ = 0;
    }
}

void VxComponentTrail::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (streak_ == nullptr) {
        // The port is not looked at here, and a later signal replaces an earlier one.
        pendingVisibility_ = value ? 1 : -1;
    } else if (matchesAttribute(port, "Enabled")) {
        streak_->setVisible(value);
    }
}

void VxComponentTrail::update(float)
{
    const std::shared_ptr<VxModelComponentTrail> own = modelCast<VxModelComponentTrail>(model());
    VxEntityAssetCc* owner = entity();
    if (streak_ == nullptr || !own || owner == nullptr) {
        return;
    }
    const engine::Vec3 position = owner->getPosition3D();
    engine::Vec3 d = position - lastPosition_;
    const float length = d.length();
    // An entity that stood still gets a zero direction instead of a division by zero.
    d = length > 0.0f ? d * (1.0f / length) : engine::Vec3();
    // (d.x, d.z) a quarter turn counter-clockwise.
    const float rx = -d.z;
    const float ry = d.x;
    // Movement along x, d = (1, 0, 0), gives the axis (0, 0, 1). Straight up, d = (0, 1, 0), rx
    // and ry are both 0 and d.y alone makes it (1, 0, 0).
    streak_->setSweepAxis(engine::Vec3(d.y + rx, 0.0f, ry));
    lastPosition_ = position;
    // The head: the offset in the entity's space, through the world, into the ribbon's parent's space.
    const engine::Vec3 offset = own->position() * VxEntityCc::kNodeUnitsPerModelUnit;
    engine::Vec3 head;
    owner->getNodeToWorldTransform().transformPoint(offset, &head);
    // Without a parent the head keeps its world coordinates.
    if (const engine::Node* parent = streak_->getParent()) {
        parent->getWorldToNodeTransform().transformPoint(&head);
    }
    streak_->setPosition3D(head);
    streak_->setLocalZOrder(wholeInt32(own->position().z));
}

float VxComponentTrail::setGlobalDepth(float depth)
{
    VxComponent::setGlobalDepth(depth);
    if (streak_ != nullptr) {
        streak_->setGlobalZOrder(depth);
    }
    return depth;
}

float VxComponentTrail::globalDepth() const
{
    return streak_ != nullptr ? streak_->getPositionZ() : std::numeric_limits<float>::max();
}

void VxComponentTrail::setColor(float r, float g, float b)
{
    if (streak_ != nullptr) {
        streak_->setColor(engine::Color3B(wholeChannel(r), wholeChannel(g), wholeChannel(b)));
    }
}
