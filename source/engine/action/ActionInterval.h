#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration. Its time starts at 0 on its first step
// after it was started, so the frame that starts it does not count; each
// later step adds the frame time, and `update` sees elapsed / duration (1
// from the step that reaches the duration on, which ends it).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    float getElapsed() const { return _elapsed; }

    bool isDone() const override { return _elapsed >= _duration; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    float _elapsed = 0.0f;
    bool _firstTick = true;
};

} // namespace engine
