#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time: the action manager starts it on its
// target (`startWithTarget`), then calls `step` with the frame time once per
// frame until `isDone`, then `stop`. An action runs on one target at a time;
// starting it again starts it from its beginning.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A new action doing the same from the start, autoreleased.
    virtual Action* clone() const = 0;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by `dt` seconds.
    virtual void step(float dt);
    // Shows the state at `time`, the fraction of the action done (0 to 1).
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;         // not retained: the action manager keeps the target alive
    Node* _originalTarget = nullptr; // the last target started on, kept after `stop`
    int _tag = INVALID_TAG;
};

} // namespace engine
