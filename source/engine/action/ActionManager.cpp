/*
 * Keeps one entry per target with the actions running on it. `addAction` fills the entries,
 * `update` steps them, and the removal calls go through `drop` for the action and `purge` for the
 * lists. While `update` walks the lists nothing is erased from them: a removed action leaves a
 * null slot, cleared away by the `purge` at the end, so the loop's indexes stay valid.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager()
{
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const
{
    for (const auto& entry : _entries) {
        if (entry->target == target) {
            return entry.get();
        }
    }
    return nullptr;
}

// `paused` counts only for a target without an entry; an existing entry keeps its own state.
void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (action == nullptr || target == nullptr) {
        return;
    }
    Entry* entry = find(target);
    if (entry == nullptr) {
        // One retain per entry, however many actions it holds; `purge` gives it back.
        target->retain();
        _entries.push_back(std::unique_ptr<Entry>(new Entry{target, {}, paused}));
        entry = _entries.back().get();
    } else if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        return;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// The slot is cleared before the release, so code run by the action's destruction no longer finds
// it in the list. During an update the null stays, as an erase would shift the actions still to be
// stepped.
void ActionManager::drop(Entry& entry, std::size_t index)
{
    Action* action = entry.actions[index];
    entry.actions[index] = nullptr;
    if (!_updating) {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->release();
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    for (const auto& entry : _entries) {
        auto found = std::find(entry->actions.begin(), entry->actions.end(), action);
        if (found != entry->actions.end()) {
            drop(*entry, static_cast<std::size_t>(found - entry->actions.begin()));
            break;
        }
    }
    purge();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (Action* action = getActionByTag(tag, target)) {
        removeAction(action);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (Entry* entry = find(target)) {
        // Goes backwards, as outside an update each drop erases its slot and moves the later ones
        // down.
        for (std::size_t i = entry->actions.size(); i-- > 0;) {
            if (entry->actions[i] != nullptr) {
                drop(*entry, i);
            }
        }
        purge();
    }
}

void ActionManager::removeAllActions()
{
    // Works from a copy, since each removal may erase entries; `find` only compares pointers, so a
    // target whose entry has gone meanwhile is skipped.
    std::vector<Node*> targets;
    for (const auto& entry : _entries) {
        targets.push_back(entry->target);
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const Entry* entry = find(target)) {
        for (Action* action : entry->actions) {
            if (action != nullptr && action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Entry* entry = find(target);
    return entry == nullptr
               ? 0
               : static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                        [](const Action* action) { return action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

void ActionManager::update(float dt)
{
    _updating = true;
    // Targets and actions added by the steps wait for the next frame.
    const std::size_t entryCount = _entries.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        // Entries are held by pointer, so this reference survives `_entries` growing during a
        // step; actions are read by index, since their vector may move.
        Entry& entry = *_entries[e];
        const std::size_t actionCount = entry.actions.size();
        for (std::size_t i = 0; i < actionCount && !entry.paused; ++i) {
            Action* action = entry.actions[i];
            if (action == nullptr) {
                continue;
            }
            // Keeps the action alive if its own step removes it and `drop` gives back the
            // manager's reference.
            action->retain();
            action->step(dt);
            if (entry.actions[i] == action && action->isDone()) {
                action->stop();
                // `stop` may have removed the action too; a second drop would release it twice.
                if (entry.actions[i] == action) {
                    drop(entry, i);
                }
            }
            action->release();
        }
    }
    _updating = false;
    purge();
}

void ActionManager::purge()
{
    if (_updating) {
        return;
    }
    std::vector<Node*> released;
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto& actions = (*it)->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) {
            released.push_back((*it)->target);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    // Last, as a released target may go and take actions of others with it.
    for (Node* target : released) {
        target->release();
    }
}

} // namespace engine
