/*
 * Builds a list of sprite frames, holding a reference to each from its addition until the
 * animation is destroyed.
 */
#include "engine/sprite/Animation.h"

#include "engine/sprite/SpriteFrame.h"

namespace engine {

Animation* Animation::create()
{
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit)
{
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    return animation;
}

Animation::~Animation()
{
    for (Frame& frame : _frames) {
        frame.spriteFrame->release();
    }
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    // Null is dropped here, so the destructor and clone can use stored pointers unchecked.
    if (frame == nullptr) {
        return;
    }
    frame->retain();
    _frames.push_back({frame, 1.0f});
    // Each added frame weighs one unit, so three frames total 3.0.
    _totalDelayUnits += 1.0f;
}

Animation* Animation::clone() const
{
    Animation* animation = create();
    for (const Frame& frame : _frames) {
        // The copy shares the frame objects and needs its own references, because both destructors
        // release them.
        frame.spriteFrame->retain();
        animation->_frames.push_back(frame);
    }
    animation->_delayPerUnit = _delayPerUnit;
    animation->_totalDelayUnits = _totalDelayUnits;
    return animation;
}

} // namespace engine
