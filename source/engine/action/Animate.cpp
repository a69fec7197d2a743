/*
 * Turns the progress that `ActionInterval::step` passes to `update` into a frame index and sets
 * that frame on the sprite. The constructor works out the start of each frame once, and `update`
 * searches those starts, touching the sprite only when the index changes.
 */
#include "engine/action/Animate.h"

#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"

#include <algorithm>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (animation == nullptr) {
        return nullptr;
    }
    auto* animate = new Animate(animation);
    animate->autorelease();
    return animate;
}

Animate::Animate(Animation* animation) : _animation(animation)
{
    _animation->retain();
    initWithDuration(animation->getDuration());
    const float totalUnits = animation->getTotalDelayUnits();
    float units = 0.0f;
    for (const Animation::Frame& frame : animation->getFrames()) {
        // Delays of 1, 2 and 1 units give the starts 0, 0.25 and 0.75.
        _frameStarts.push_back(totalUnits > 0.0f ? units / totalUnits : 0.0f);
        units += frame.delayUnits;
    }
}

Animate::~Animate()
{
    _animation->release();
}

Animate* Animate::clone() const
{
    return create(_animation->clone());
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Matches no frame, so the first update of a new run sets its frame even if the last run ended
    // on it.
    _currentFrame = -1;
}

void Animate::update(float time)
{
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite == nullptr || _frameStarts.empty()) {
        return;
    }
    // The last frame whose start the time has reached.
    const auto next = std::upper_bound(_frameStarts.begin(), _frameStarts.end(), time);
    // With those starts, time 0.25 finds index 2 as the next start, so frame 1 shows.
    const int frame = std::max(static_cast<int>(next - _frameStarts.begin()) - 1, 0);
    if (frame != _currentFrame) {
        _currentFrame = frame;
        sprite->setSpriteFrame(_animation->getFrames()[static_cast<size_t>(frame)].spriteFrame);
    }
}

} // namespace engine
