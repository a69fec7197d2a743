/*
 * Turns frame times into a progress from 0 to 1 and hands it to `update`, which subclasses
 * override.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

void ActionInterval::step(float dt)
{
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    // A zero duration counts as finished at once, without a division; 0.5 s of 2 s gives 0.25.
    const float progress = _duration > 0.0f ? _elapsed / _duration : 1.0f;
    update(std::min(std::max(progress, 0.0f), 1.0f));
}

} // namespace engine
