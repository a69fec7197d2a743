/*
 * Spreads its own progress over the repetitions and drives the inner action through `update`,
 * never through `step`. `_completed` counts the finished runs; while it is below `_times` the
 * inner action is started and still needs a `stop`.
 */
#include "engine/action/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    if (action == nullptr) {
        return nullptr;
    }
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times) : _innerAction(action), _times(times)
{
    _innerAction->retain();
    initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat()
{
    _innerAction->release();
}

Repeat* Repeat::clone() const
{
    return create(static_cast<FiniteTimeAction*>(_innerAction->clone()), _times);
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) {
        _innerAction->startWithTarget(target);
    }
}

void Repeat::stop()
{
    // After the last repetition `update` has already stopped the inner action, so it is not
    // stopped twice.
    if (_completed < _times) {
        _innerAction->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float time)
{
    const float repetitions = time * static_cast<float>(_times);
    // Finish every repetition the time has passed, starting the next one.
    while (_completed < _times && repetitions >= static_cast<float>(_completed + 1)) {
        _innerAction->update(1.0f);
        _innerAction->stop();
        ++_completed;
        if (_completed < _times) {
            _innerAction->startWithTarget(_target);
        }
    }
    if (_completed < _times) {
        _innerAction->update(repetitions - static_cast<float>(_completed));
    }
}

} // namespace engine
