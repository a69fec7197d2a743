/*
 * Passes each frame time to the inner action's own `step` and, once that is done, stops it and
 * starts it again in the same call. Its own elapsed time plays no part.
 */
#include "engine/action/RepeatForever.h"

#include <cmath>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (action == nullptr) {
        return nullptr;
    }
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(ActionInterval* action) : _innerAction(action)
{
    _innerAction->retain();
}

RepeatForever::~RepeatForever()
{
    _innerAction->release();
}

RepeatForever* RepeatForever::clone() const
{
    return create(static_cast<ActionInterval*>(_innerAction->clone()));
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::stop()
{
    _innerAction->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    _innerAction->step(dt);
    if (!_innerAction->isDone()) {
        return;
    }
    const float duration = _innerAction->getDuration();
    float overflow = _innerAction->getElapsed() - duration;
    // Whole runs that were missed are skipped: with duration 2 and elapsed 5.5 the overflow 3.5
    // becomes 1.5. A zero duration must not reach `fmod`, which would give NaN.
    if (duration > 0.0f && overflow > duration) {
        overflow = std::fmod(overflow, duration);
    }
    _innerAction->stop();
    _innerAction->startWithTarget(_target);
    // The first step after a start ignores its time, so a step of 0 uses it up before the overflow
    // is passed on.
    _innerAction->step(0.0f);
    if (overflow > 0.0f) {
        _innerAction->step(overflow);
    }
}

} // namespace engine
