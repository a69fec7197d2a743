#pragma once

#include "engine/base/Ref.h"
#include "engine/event/EventListener.h"

#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventTouch;
class Node;

// Hands events to the listeners registered for them, in this order:
// fixed-priority listeners with a negative priority, lowest first; then
// scene-graph listeners, front to back (the node drawn last first); then the
// other fixed-priority listeners (0 and up), lowest first. Equal priorities
// go in registration order. A listener that stops the event's propagation
// ends the dispatch.
//
// The dispatcher retains every registered listener. Listeners may add and
// remove listeners (themselves included) while an event is being
// dispatched: a removed listener receives nothing more at once and is
// released when the dispatch has finished; an added one receives events from
// the next dispatch on.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Priorities below 0 come before the scene-graph listeners, 0 and above after them.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Ordered by the node's place in the scene; heard only while the node is
    // running (in the running scene).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    // Every listener of the node (and of its descendants when recursive).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    // Called by a node being destroyed: every dispatcher forgets its listeners.
    static void nodeDestroyed(Node* node);

    void dispatchEvent(Event* event);
    // How many listeners are registered, those added during a dispatch
    // included.
    std::size_t listenerCount() const { return _listeners.size() + _added.size(); }

private:
    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    std::vector<EventListener*> listenersInOrder(EventListener::Type type) const;
    void dispatchTouchEvent(EventTouch* event, const std::vector<EventListener*>& listeners);
    void purgeRemoved();

    // Registered listeners, retained, in registration order.
    std::vector<EventListener*> _listeners;
    // Listeners added during a dispatch, retained, joining after it.
    std::vector<EventListener*> _added;
    int _dispatchDepth = 0;
    // How many registered listeners each node has.
    std::unordered_map<const Node*, int> _nodeListenerCounts;
    unsigned long _nextSerial = 0;
};

} // namespace engine
