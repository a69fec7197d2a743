/*
 * Remembers an action's target between start and stop; stepping does nothing unless overridden.
 */
#include "engine/action/Action.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

} // namespace engine
