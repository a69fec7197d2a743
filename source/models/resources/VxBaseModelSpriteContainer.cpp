/*
 * Plays a list of sprite models as a frame animation at 30 images a second, scaled by the
 * container's own speed. The child callbacks maintain the list, and its order is the playing
 * order. There are two ways to use it: getSprite hands the timing to an engine action, while
 * frameIndexAt computes the image for a given time and serves the size queries. The remaining
 * methods fetch a single frame or texture, or word the message for a missing image.
 */
#include "models/resources/VxBaseModelSpriteContainer.h"

#include "core/VxDataRepair.h"
#include "core/VxLog.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/action/Animate.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "models/resources/VxModelSprite.h"

#include <cmath>

VxBaseModelSpriteContainer::VxBaseModelSpriteContainer(const std::string& name) : VxModel(name)
{
    m_animationSpeed = new VxAttributeFloat("Animation Speed", this);
    m_animationSpeed->setValue(1.0f, true);
    m_duration = new VxAttributeFloat("Duration", this);
    m_excludedFromAtlas = new VxAttributeBool("Excluded From Atlas", this);
    m_hasAlpha = new VxAttributeBool("Has Alpha", this);
}

// m_offset has no attribute behind it, so it is taken from the source directly. m_sprites is left
// out on purpose of this list and starts empty.
VxBaseModelSpriteContainer::VxBaseModelSpriteContainer(const VxBaseModelSpriteContainer& source)
    : VxModel(source), m_animationSpeed(boundAttribute<VxAttributeFloat>(*this, "Animation Speed")),
      m_duration(boundAttribute<VxAttributeFloat>(*this, "Duration")),
      m_excludedFromAtlas(boundAttribute<VxAttributeBool>(*this, "Excluded From Atlas")),
      m_hasAlpha(boundAttribute<VxAttributeBool>(*this, "Has Alpha")), m_offset(source.m_offset)
{
}

void VxBaseModelSpriteContainer::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModel::childAdded(child);
    m_sprites.childAdded(child);
}

void VxBaseModelSpriteContainer::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModel::childRemoved(child);
    m_sprites.childRemoved(child);
}

void VxBaseModelSpriteContainer::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModel::childrenCleared(removedChildren);
    // The typed list is emptied whole, without looking through removedChildren.
    m_sprites.clear();
}

float VxBaseModelSpriteContainer::animationSpeed() const
{
    return valueOf(m_animationSpeed);
}

bool VxBaseModelSpriteContainer::excludedFromAtlas() const
{
    return valueOf(m_excludedFromAtlas);
}

bool VxBaseModelSpriteContainer::hasAlpha() const
{
    return valueOf(m_hasAlpha);
}

void VxBaseModelSpriteContainer::setExcludedFromAtlas(bool excluded)
{
    if (m_excludedFromAtlas) {
        m_excludedFromAtlas->setValue(excluded, false);
    }
}

std::size_t VxBaseModelSpriteContainer::frameIndexAt(float time) const
{
    // At speed 1 and time 0.5 this is 15, so with 4 sprites the index is 15 modulo 4 = 3.
    float frame = animationSpeed() * time * 30.0f;
    std::size_t count = sprites().size();
    // The negated comparison also catches a product that is not a number. The count is tested here
    // because fmod by zero has no usable result.
    if (!(frame >= 0.0f) || !std::isfinite(frame) || count == 0) {
        return 0;
    }
    // fmod is exact, so for every frame number a 32-bit counter can hold
    // this is the counter modulo the count.
    return static_cast<std::size_t>(std::fmod(std::trunc(frame), static_cast<float>(count)));
}

engine::Size VxBaseModelSpriteContainer::sizeAtTime(float time) const
{
    // The empty test must come first: frameIndexAt returns 0 for an empty list, which would still
    // index past its end.
    return sprites().empty() ? engine::Size() : sprites()[frameIndexAt(time)]->size();
}

engine::Size VxBaseModelSpriteContainer::sourceSizeAtTime(float time) const
{
    return sprites().empty() ? engine::Size() : sprites()[frameIndexAt(time)]->sourceSize();
}

engine::Sprite* VxBaseModelSpriteContainer::getSprite(float speed, bool loop) const
{
    const std::vector<std::shared_ptr<VxModelSprite>>& sprites = this->sprites();
    if (sprites.empty()) {
        log("VxBaseModelSpriteContainer::getSprite - no sprites are contained");
        return nullptr;
    }
    engine::Sprite* sprite = sprites.front()->createSprite();
    if (!sprite) {
        log("VxBaseModelSpriteContainer::getSprite - a sprite model does not contain a sprite");
        return nullptr;
    }
    // This reference is the caller's to release, on the still path below as well as the animated
    // one.
    sprite->retain();
    if (sprites.size() > 1) {
        // Both speeds divide the frame time: 2 with an "Animation Speed" of 0.5 gives 1/30 second
        // again. A zero speed makes the result infinite, which the test below catches.
        const float delay =
            static_cast<float>(1.0 / 30.0 / static_cast<double>(speed) / static_cast<double>(animationSpeed()));
        // A speed of zero or less (or not a number) would stretch a frame
        // over an endless or negative time: the first image stays. A speed
        // of 0 shows just that; one of the container's own that is below 0,
        // endless or not a number is told.
        if (!(delay > 0.0f) || !std::isfinite(delay)) {
            // Only the container's stored value is reported as bad data. An unusable speed
            // argument stops the animation without a report.
            const float own = animationSpeed();
            if (!(own >= 0.0f) || !std::isfinite(own)) {
                VxDataRepair::report("VxBaseModelSpriteContainer", *this, "Animation Speed",
                                     "is not a usable speed; the first image stays still");
            }
            return sprite;
        }
        engine::Animation* animation = engine::Animation::create();
        // An image without a frame is skipped, not shown blank, so the cycle gets shorter: 4
        // images with one missing last 3 delays.
        for (const std::shared_ptr<VxModelSprite>& model : sprites) {
            if (engine::SpriteFrame* frame = model->spriteFrame()) {
                animation->addSpriteFrame(frame);
            }
        }
        animation->setDelayPerUnit(delay);
        engine::Animate* animate = engine::Animate::create(animation);
        // The casts give both branches one type, which the conditional needs. The tag is set on
        // this outer action because it is the one the sprite runs.
        engine::Action* action = loop ? static_cast<engine::Action*>(engine::RepeatForever::create(animate))
                                      : static_cast<engine::Action*>(engine::Repeat::create(animate, 1));
        action->setTag(kFrameAnimationTag);
        sprite->runAction(action);
    }
    return sprite;
}

engine::SpriteFrame* VxBaseModelSpriteContainer::getSpriteFrame(unsigned int index) const
{
    const std::vector<std::shared_ptr<VxModelSprite>>& sprites = this->sprites();
    if (sprites.empty()) {
        log("VxBaseModelSpriteContainer::getSpriteFrame - no sprites are contained");
        return nullptr;
    }
    // The early return keeps the divisor above zero. Index 5 of 3 images wraps to 2, whereas
    // textureAt does not wrap and returns null.
    return sprites[index % sprites.size()]->spriteFrame();
}

engine::Texture2D* VxBaseModelSpriteContainer::textureAt(unsigned int index) const
{
    const std::vector<std::shared_ptr<VxModelSprite>>& sprites = this->sprites();
    return index < sprites.size() ? sprites[index]->texture() : nullptr;
}

std::string VxBaseModelSpriteContainer::missingImageText() const
{
    const std::vector<std::shared_ptr<VxModelSprite>>& sprites = this->sprites();
    // An empty container has no front sprite to ask for a path, so a fixed text takes its place.
    const std::string file = sprites.empty() ? std::string("(it holds none)") : sprites.front()->imagePath();
    return "names " + className() + " " + std::to_string(id()) + " \"" + name() + "\", whose image " + file +
           " is missing or cannot be read; drawn without it";
}
