/*
 * Shows a model's sprite as a child of a node and keeps that node in step with the model's values
 * over time. The create function takes the sprite from the model's frame source and applies the
 * starting values; each update then advances the clock and reads rotation, scale, position and
 * opacity for the current time and state. The node draws through its children, so colour,
 * blending, frames and pausing are passed on to them. The frame animation is found by its tag and
 * also held by the image, which lets it be started again after it has stopped.
 */
#include "player/interface/VxPObjectImage.h"

#include "core/VxModelCast.h"
#include "engine/action/Action.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Repeat.h"
#include "engine/base/BlendFunc.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/sprite/Sprite.h"
#include "models/objects/VxBaseModelObjectImage.h"
#include "models/resources/VxModelSpriteContainer.h"

#include <algorithm>

namespace {

constexpr int kFrameAnimationTag = VxBaseModelSpriteContainer::kFrameAnimationTag;

// The box around the rectangle's corners after the transform.
engine::Rect transformedRect(const engine::Rect& rect, const engine::Mat4& transform)
{
    // All four corners are needed because a rotation can make any of them the extreme one: a 4 by
    // 2 box at the origin turned a quarter clockwise becomes 2 wide and 4 high, from (0, -4) to
    // (2, 0).
    const engine::Vec3 corners[4] = {
        engine::Vec3(rect.getMinX(), rect.getMinY(), 0.0f), engine::Vec3(rect.getMaxX(), rect.getMinY(), 0.0f),
        engine::Vec3(rect.getMinX(), rect.getMaxY(), 0.0f), engine::Vec3(rect.getMaxX(), rect.getMaxY(), 0.0f)};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        engine::Vec3 p;
        transform.transformPoint(corners[i], &p);
        // The first corner seeds the limits; starting from the zeros would stretch every box to
        // the origin.
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

// A null model gives an empty image, on which update and restart do nothing. The result is
// autoreleased, so a caller that keeps it must retain it or add it to a parent.
VxPObjectImage* VxPObjectImage::create(const std::shared_ptr<VxBaseModelObjectImage>& model, float speed, bool forever)
{
    auto* image = new VxPObjectImage(model);
    image->autorelease();
    if (!model)
        return image;
    if (auto source = image->container()) {
        if (engine::Sprite* sprite = source->getSprite(speed, forever)) {
            image->addChild(sprite);
            // The child list now holds the sprite, so the reference that came with getSprite is
            // given up here.
            sprite->release();
            // The extra reference keeps the animation alive after the sprite drops it, for
            // restart; the destructor releases it.
            if ((image->m_animation = sprite->getActionByTag(kFrameAnimationTag)))
                image->m_animation->retain();
        }
    }
    image->setPosition(model->stickToEdge() ? model->stickToEdgePosition(0.0f, 0) : model->positionAt(0.0f, 0));
    image->setVisible(!model->hidden());
    image->setRotation(model->rotationAt(0.0f, 0));
    const engine::Vec2 scale = model->scaleAt(0.0f, 0);
    image->setScaleX(scale.x);
    image->setScaleY(scale.y);
    // A raw pointer, valid as long as the image lives because m_model shares ownership of the
    // model.
    image->setUserData(model.get());
    image->setContentSize(model->contentSize(0.0f));
    // A zero step applies the model's opacity to the sprite before the first frame, without moving
    // the clock.
    image->update(0.0f);
    // Blending is set on the children, so this has to follow addChild.
    if (model->additiveBlending())
        image->setAdditive(true);
    return image;
}

VxPObjectImage::VxPObjectImage(const std::shared_ptr<VxBaseModelObjectImage>& model) : m_model(model) {}

VxPObjectImage::~VxPObjectImage()
{
    if (m_animation)
        m_animation->release();
}

std::shared_ptr<VxModelSpriteContainer> VxPObjectImage::container() const
{
    return m_model ? modelKindCast<VxModelSpriteContainer>(m_model->frameSource()) : nullptr;
}

void VxPObjectImage::update(float dt)
{
    if (!m_model)
        return;
    m_time += dt;
    const float autohide = m_model->autohide();
    // The clock also runs while the image is hidden, but the fade waits until it is visible. With
    // an autohide of 3, a visible image starts fading at the first update where the time reaches 3
    // and is transparent 2 seconds later.
    if (autohide > 0.0f && isVisible() && !m_faded && m_time >= autohide) {
        for (engine::Node* child : getChildren())
            child->runAction(engine::Repeat::create(engine::FadeOut::create(2.0f), 1));
        m_faded = true;
    }
    setRotation(m_model->rotationAt(m_time, m_state));
    const engine::Vec2 scale = m_model->scaleAt(m_time, m_state);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(m_model->stickToEdge() ? m_model->stickToEdgePosition(m_time, m_state)
                                       : m_model->positionAt(m_time, m_state));
    // Once the fade has begun, the action owns the opacity; writing the model's value here would
    // undo it on each update.
    if (!m_faded) {
        // The clamp keeps the product within what a byte can hold: 0.5 from the model times a
        // factor of 0.5 gives 0.25, stored as 63.
        const float opacity = std::clamp(m_model->opacityAt(m_time, m_state) * m_opacityFactor, 0.0f, 1.0f);
        for (engine::Node* child : getChildren())
            child->setOpacity(static_cast<std::uint8_t>(opacity * 255.0f));
    }
}

void VxPObjectImage::restart()
{
    if (!m_model)
        return;
    m_time = 0.0f;
    for (engine::Node* child : getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite)
            continue;
        if (!m_faded)
            sprite->setOpacity(255);
        if (engine::Action* running = sprite->getActionByTag(kFrameAnimationTag)) {
            // Stopping the actions drops the sprite's reference, so the action is retained until
            // it has been run again from its start.
            running->retain();
            sprite->stopAllActions();
            sprite->runAction(running);
            // An animation that has ended or been stopped is no longer on the sprite, so the held
            // one is run instead.
            running->release();
        } else if (m_animation) {
            sprite->runAction(m_animation);
        }
    }
}

void VxPObjectImage::setAdditive(bool additive)
{
    for (engine::Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            sprite->setBlendFunc(additive ? engine::BlendFunc::ADDITIVE : engine::BlendFunc::ALPHA_PREMULTIPLIED);
    }
}

void VxPObjectImage::setFrame(unsigned int index)
{
    auto source = container();
    if (!source)
        return;
    for (engine::Node* child : getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        engine::SpriteFrame* frame = sprite ? source->getSpriteFrame(index) : nullptr;
        // An index without a frame leaves the current picture in place.
        if (frame)
            sprite->setSpriteFrame(frame);
    }
}

void VxPObjectImage::setOpacityFactor(float factor)
{
    m_opacityFactor = factor;
    // Applies the factor at once without advancing time; after the autohide fade has begun it is
    // stored but no longer reaches the children.
    update(0.0f);
}

void VxPObjectImage::stopAnimation()
{
    for (engine::Node* child : getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Sprites without a running frame animation keep their other actions. The held animation
        // stays available to restart.
        if (sprite && sprite->getActionByTag(kFrameAnimationTag))
            sprite->stopAllActions();
    }
}

void VxPObjectImage::pause()
{
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child))
            child->pause();
    }
}

void VxPObjectImage::resume()
{
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child))
            child->resume();
    }
}

void VxPObjectImage::setColor(const engine::Color3B& color)
{
    for (engine::Node* child : getChildren())
        child->setColor(color);
}

void VxPObjectImage::setGlobalZOrder(float globalZOrder)
{
    engine::Node::setGlobalZOrder(globalZOrder);
    for (engine::Node* child : getChildren())
        child->setGlobalZOrder(globalZOrder);
}

engine::Rect VxPObjectImage::getBoundingBox() const
{
    engine::Rect box;
    bool first = true;
    for (engine::Node* child : getChildren()) {
        const engine::Rect childBox = child->getBoundingBox();
        // The first child's box replaces the empty one, since a union with it would pull in the
        // origin: a child spanning 10 to 30 would be reported as 0 to 30.
        box = first ? childBox : box.unionWithRect(childBox);
        first = false;
    }
    // Child boxes are in the image's own space; this brings their union into the parent's, as
    // callers of a node's bounding box expect.
    return transformedRect(box, getNodeToParentTransform());
}
