#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action again and again; never done. Time left over when the action
// ends goes to its next run.
class RepeatForever : public ActionInterval {
public:
    // Autoreleased; null without an action. The action is retained.
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;

    ActionInterval* getInnerAction() const { return _innerAction; }

    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    explicit RepeatForever(ActionInterval* action);

    ActionInterval* _innerAction;
};

} // namespace engine
