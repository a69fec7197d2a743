/*
 * Builds a bitmap font label inside a 3D sprite and hangs that sprite on the owning entity. The
 * work happens when the component joins a container, since only then is there an entity to take
 * the camera mask and scene from. Text and colour changes go to the label, visibility to the
 * sprite around it, and depth to the single letters.
 */
#include "behaviours/world3d/VxComponentLabel.h"

#include "core/VxModelCast.h"
#include "core/VxWholeNumber.h"
#include "engine/label/LabelBMFont.h"
#include "models/components/VxModelComponentLabel.h"
#include "models/resources/VxModelFont.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/VxSprite3D.h"
#include "script/VxScriptClassTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

struct Alignment {
    const char* name;
    engine::Vec2 anchor;
    engine::TextHAlignment alignment;
};

// The anchor moves with the alignment so that the text grows away from the component's position:
// at x 0 its left edge sits there, at x 1 its right edge. A name not listed leaves the label as
// the font made it.
const Alignment kAlignments[] = {
    {"kCCTextAlignmentCenter", {0.5f, 0.5f}, engine::TextHAlignment::CENTER},
    {"kCCTextAlignmentLeft", {0.0f, 0.5f}, engine::TextHAlignment::LEFT},
    {"kCCTextAlignmentRight", {1.0f, 0.5f}, engine::TextHAlignment::RIGHT},
};

} // namespace

VxComponentLabel::VxComponentLabel()
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kComponentLabel, this);
}

VxComponentLabel::~VxComponentLabel()
{
    // Our reference keeps the container alive while it leaves its parent; the label has a
    // reference of its own, released separately.
    if (container_ != nullptr) {
        container_->removeFromParent();
        container_->release();
    }
    if (label_ != nullptr) {
        label_->release();
    }
}

void VxComponentLabel::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    const std::shared_ptr<VxModelComponentLabel> own = modelCast<VxModelComponentLabel>(model());
    VxEntityAssetCc* owner = entity();
    // The label is built once: later calls reach only the base class, while a call that got no
    // label from the font can try again.
    if (!own || owner == nullptr || label_ != nullptr) {
        return;
    }
    const std::shared_ptr<VxModelFont> font = own->font();
    label_ = font ? font->createLabel() : nullptr; // the label's one reference is ours
    if (label_ == nullptr) {
        return;
    }
    label_->setString(own->text());
    const engine::Color4F color = own->color();
    setColor(color.r, color.g, color.b);
    // The label joins the container only further down, so it needs the mask set on it as well as
    // on the container.
    label_->setCameraMask(owner->getCameraMask(), true);
    const std::string alignment = own->alignment();
    for (const Alignment& known : kAlignments) {
        if (alignment == known.name) {
            label_->setAnchorPoint(known.anchor);
            label_->setAlignment(known.alignment);
        }
    }
    container_ = VxSprite3D::create();
    if (container_ == nullptr) {
        return;
    }
    container_->retain();
    container_->setPosition3D(own->position() * VxEntityCc::kNodeUnitsPerModelUnit);
    container_->setRotationQuat(quaternionFromRotation(own->rotation()));
    const engine::Vec3 scale = own->scale();
    container_->setScaleX(scale.x);
    container_->setScaleY(scale.y);
    container_->setScaleZ(scale.z);
    container_->setCameraMask(owner->getCameraMask(), true);
    const VxScreenScene3D* scene = owner->scene();
    const std::shared_ptr<VxModelScene> sceneModel = scene != nullptr ? scene->model() : nullptr;
    // A scene must have both modes set to count here; one alone, or a scene without a model, keeps
    // the normal visibility.
    if (scene == nullptr || (sceneModel && sceneModel->essentialMode() && sceneModel->mode2D())) {
        container_->setAlwaysVisible();
    }
    container_->addChild(label_);
    // The z position also serves as the order among the entity's children: a model z of 0.5
    // becomes 25 node units and order 25.
    owner->addChild(container_, wholeInt32(container_->getPositionZ()));
    setEnabled(own->enabled());
    // The qualified call reads the base class's depth; the override here would return the
    // container's z instead.
    setGlobalDepth(VxComponent::globalDepth());
}

void VxComponentLabel::setEnabled(bool enabled)
{
    VxComponent::setEnabled(enabled);
    if (container_ != nullptr) {
        container_->setVisible(enabled);
    }
}

void VxComponentLabel::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    // Before the container exists the port is ignored, and setCompound then takes the enabled
    // state from the model.
    if (container_ != nullptr && matchesAttribute(port, "Enabled")) {
        setEnabled(value);
    }
}

float VxComponentLabel::setGlobalDepth(float depth)
{
    VxComponent::setGlobalDepth(depth);
    if (label_ != nullptr) {
        for (engine::Node* letter : label_->getChildren()) {
            letter->setGlobalZOrder(depth);
        }
    }
    return depth;
}

float VxComponentLabel::globalDepth() const
{
    return container_ != nullptr ? container_->getPositionZ() : std::numeric_limits<float>::max();
}

void VxComponentLabel::setText(const std::string& text)
{
    if (label_ != nullptr) {
        label_->setString(text);
    }
}

void VxComponentLabel::setColor(float r, float g, float b)
{
    if (label_ != nullptr) {
        label_->setColor(engine::Color3B(wholeChannel(r), wholeChannel(g), wholeChannel(b)));
    }
}
