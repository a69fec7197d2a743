/*
 * Blends the target's opacity linearly from the value read at the start to the wanted one.
 */
#include "engine/action/FadeTo.h"

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* fade = new FadeTo(duration, opacity);
    fade->autorelease();
    return fade;
}

FadeTo::FadeTo(float duration, uint8_t opacity) : _toOpacity(opacity)
{
    initWithDuration(duration);
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _toOpacity);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        // Read at each start, so a repeated fade begins from the opacity the target has by then.
        _fromOpacity = target->getOpacity();
    }
}

void FadeTo::update(float time)
{
    if (_target != nullptr) {
        // From 255 to 0 at time 0.5 this is 127.5, stored as 127.
        const float opacity = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * time;
        _target->setOpacity(static_cast<uint8_t>(opacity));
    }
}

} // namespace engine
