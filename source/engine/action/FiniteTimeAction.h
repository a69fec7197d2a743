#pragma once

#include "engine/action/Action.h"

namespace engine {

// An action that lasts a known time (seconds).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

} // namespace engine
