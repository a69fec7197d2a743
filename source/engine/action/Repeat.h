#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action a number of times, one after the other.
class Repeat : public ActionInterval {
public:
    // Autoreleased; null without an action. The action is retained.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    ~Repeat() override;

    FiniteTimeAction* getInnerAction() const { return _innerAction; }

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    Repeat(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* _innerAction;
    unsigned int _times;
    unsigned int _completed = 0;
};

} // namespace engine
