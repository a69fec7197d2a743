#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node: `update`, called once per frame by the
// director, steps each action of each unpaused target in the order they were
// added, and stops and drops the actions that are done. Targets and actions
// are retained while an action runs. Actions may add and remove actions (and
// targets) from inside their steps; those removed are not stepped again,
// those added are stepped from the next frame. Main thread only.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; a paused target's new actions wait
    // until it is resumed. An action already running on the target is left as it is.
    void addAction(Action* action, Node* target, bool paused);

    // Removing an action does not call its `stop`.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // The first running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target;                 // retained
        std::vector<Action*> actions; // retained; null once removed during an update
        bool paused;
    };

    Entry* find(const Node* target) const;
    void drop(Entry& entry, std::size_t index);
    // Forgets removed actions and targets without actions.
    void purge();

    std::vector<std::unique_ptr<Entry>> _entries;
    bool _updating = false;
};

} // namespace engine
