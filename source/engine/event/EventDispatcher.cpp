/*
 * Keeps the registered listeners and passes each event to those of the matching type.
 * dispatchEvent takes an ordered snapshot, raises _dispatchDepth and calls the listeners; touches
 * go through dispatchTouchEvent, which tracks who claimed what. Removal only marks a listener
 * unregistered: purgeRemoved releases it and merges in _added once the depth is back at 0, so the
 * pointers in a running snapshot stay valid. A static list of dispatchers lets a dying node drop
 * its listeners everywhere.
 */
#include "engine/event/EventDispatcher.h"

#include "engine/event/EventListener.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

EventListener::Type listenerTypeFor(Event::Type type)
{
    switch (type) {
    case Event::Type::TOUCH:
        return EventListener::Type::TOUCH_ONE_BY_ONE;
    case Event::Type::KEYBOARD:
        return EventListener::Type::KEYBOARD;
    case Event::Type::MOUSE:
        return EventListener::Type::MOUSE;
    case Event::Type::ACCELERATION:
        break;
    }
    return EventListener::Type::ACCELERATION;
}

// Asked again before every call, because an earlier callback may have removed or disabled the
// listener or taken its node out of the running scene. A listener without a node skips the last
// test.
bool isLive(const EventListener* listener)
{
    return listener->isRegistered() && listener->isEnabled() &&
           (!listener->getAssociatedNode() || listener->getAssociatedNode()->isRunning());
}

// Every dispatcher alive, so that a dying node can be forgotten by all.
// Never destroyed: nodes may die during static destruction.
std::vector<EventDispatcher*>& dispatchers()
{
    static auto* all = new std::vector<EventDispatcher*>;
    return *all;
}

using DrawKey = std::vector<std::pair<int, int>>;

// A key whose order is the order in which the scene draws its nodes: from
// the root down, each step says whether the child is drawn behind its parent
// (local Z below 0) or in front, and its index among its sorted siblings; the
// node itself comes between the two groups.
DrawKey drawKey(Node* node)
{
    // The node's own step {1, 0} falls between 0 (behind) and 2 (in front). Under one root, a
    // child with Z -1 at index 0 gives {0,0},{1,0}, the root itself {1,0}, and a child with Z 0 at
    // index 1 {2,1},{1,0}; they compare in that order.
    DrawKey key{{1, 0}};
    for (Node* child = node; Node* parent = child->getParent(); child = parent) {
        parent->sortAllChildren();
        const std::vector<Node*>& siblings = parent->getChildren();
        int index = static_cast<int>(std::find(siblings.begin(), siblings.end(), child) - siblings.begin());
        key.emplace_back(child->getLocalZOrder() < 0 ? 0 : 2, index);
    }
    // The steps were gathered from the node upwards, but vectors compare from the front, so the
    // root's step has to lead.
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

EventDispatcher::EventDispatcher()
{
    dispatchers().push_back(this);
}

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
    auto& all = dispatchers();
    // A pointer left here would make the next nodeDestroyed call into a dead dispatcher.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void EventDispatcher::nodeDestroyed(Node* node)
{
    // Without recursion the node serves only as a pointer value to compare and look up, so this
    // works while it is being destroyed.
    for (EventDispatcher* dispatcher : dispatchers())
        if (dispatcher->_nodeListenerCounts.count(node))
            dispatcher->removeEventListenersForTarget(node);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    // A registered listener keeps its current priority; to change it, remove the listener first.
    if (!listener || listener->isRegistered())
        return;
    listener->_fixedPriority = fixedPriority;
    listener->_node = nullptr;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node || listener->isRegistered())
        return;
    listener->_fixedPriority = 0;
    listener->_node = node;
    // Goes together with setting _node: unregister lowers this count for whatever node the
    // listener points at.
    ++_nodeListenerCounts[node];
    addListener(listener);
}

void EventDispatcher::addListener(EventListener* listener)
{
    // Balanced by the release in purgeRemoved.
    listener->retain();
    listener->_registered = true;
    listener->_serial = _nextSerial++;
    // Nested dispatches build their snapshots from _listeners too, so a listener waiting in _added
    // stays out of them until the outermost one ends.
    if (_dispatchDepth > 0)
        _added.push_back(listener);
    else
        _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->isRegistered())
        return;
    unregister(listener);
    if (_dispatchDepth == 0)
        purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target)
        return;
    // The count covers both lists, so a node without listeners costs one lookup instead of two
    // scans.
    if (_nodeListenerCounts.count(target)) {
        for (EventListener* listener : _listeners)
            if (listener->_node == target && listener->isRegistered())
                unregister(listener);
        for (EventListener* listener : _added)
            if (listener->_node == target && listener->isRegistered())
                unregister(listener);
    }
    if (recursive)
        for (Node* child : target->getChildren())
            removeEventListenersForTarget(child, true);
    if (_dispatchDepth == 0)
        purgeRemoved();
}

void EventDispatcher::removeAllEventListeners()
{
    for (EventListener* listener : _listeners)
        unregister(listener);
    for (EventListener* listener : _added)
        unregister(listener);
    if (_dispatchDepth == 0)
        purgeRemoved();
}

void EventDispatcher::unregister(EventListener* listener)
{
    // The entry stays in its list, which lets callers loop over the lists while unregistering. A
    // second call does no harm: _node is null by then, so the count is not lowered twice.
    listener->_registered = false;
    if (listener->_node) {
        auto count = _nodeListenerCounts.find(listener->_node);
        if (count != _nodeListenerCounts.end() && --count->second == 0)
            _nodeListenerCounts.erase(count);
        // The node may be on its way out; the listener no longer points at it.
        listener->_node = nullptr;
    }
    // Otherwise a listener added again later would still hold claims on touches from its earlier
    // registration.
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
}

// Drops (and releases) the listeners removed since the last purge, and lets
// in the ones added meanwhile.
void EventDispatcher::purgeRemoved()
{
    std::vector<EventListener*> kept;
    std::vector<EventListener*> released;
    for (EventListener* listener : _listeners)
        (listener->isRegistered() ? kept : released).push_back(listener);
    // Appended after the older listeners, which keeps registration order.
    for (EventListener* listener : _added)
        (listener->isRegistered() ? kept : released).push_back(listener);
    _listeners.swap(kept);
    _added.clear();
    // Released last: a listener's destructor may come back to the dispatcher.
    for (EventListener* listener : released)
        listener->release();
}

std::vector<EventListener*> EventDispatcher::listenersInOrder(EventListener::Type type) const
{
    std::vector<EventListener*> negative;
    std::vector<std::pair<EventListener*, DrawKey>> sceneGraph;
    std::vector<EventListener*> positive;
    for (EventListener* listener : _listeners) {
        if (listener->getType() != type || !listener->isRegistered())
            continue;
        // Keys are built once per listener here, since each one walks up to the root and would be
        // costly inside the sort's comparison.
        if (listener->_node)
            sceneGraph.emplace_back(listener, drawKey(listener->_node));
        else
            (listener->_fixedPriority < 0 ? negative : positive).push_back(listener);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority)
            return a->_fixedPriority < b->_fixedPriority;
        // std::sort is not stable, so the serial is what keeps equal priorities in registration
        // order.
        return a->_serial < b->_serial;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    // Front to back: the higher global Z first, then the node drawn later.
    std::sort(sceneGraph.begin(), sceneGraph.end(), [](const auto& a, const auto& b) {
        const float za = a.first->_node->getGlobalZOrder();
        const float zb = b.first->_node->getGlobalZOrder();
        if (za != zb)
            return za > zb;
        if (a.second != b.second)
            return a.second > b.second;
        return a.first->_serial < b.first->_serial;
    });
    for (auto& entry : sceneGraph)
        negative.push_back(entry.first);
    // Priorities -5, 3, -1 and 0 plus one node listener come out as -5, -1, the node's, 0, 3.
    negative.insert(negative.end(), positive.begin(), positive.end());
    return negative;
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!event)
        return;
    std::vector<EventListener*> listeners = listenersInOrder(listenerTypeFor(event->getType()));
    ++_dispatchDepth;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event), listeners);
    } else {
        for (EventListener* listener : listeners) {
            if (!isLive(listener))
                continue;
            event->setCurrentTarget(listener->_node);
            listener->onEvent(event);
            if (event->isStopped())
                break;
        }
    }
    event->setCurrentTarget(nullptr);
    // Only the outermost dispatch purges; an outer one still walking its snapshot may hold
    // listeners removed by a nested one.
    if (--_dispatchDepth == 0)
        purgeRemoved();
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event, const std::vector<EventListener*>& listeners)
{
    const EventTouch::EventCode code = event->getEventCode();
    // Each touch goes through the whole list before the next one starts, so swallowing one touch
    // leaves the others unaffected.
    for (Touch* touch : event->getTouches()) {
        for (EventListener* base : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            if (!isLive(listener))
                continue;
            event->setCurrentTarget(listener->_node);
            std::vector<Touch*>& claimed = listener->_claimedTouches;
            auto found = std::find(claimed.begin(), claimed.end(), touch);
            bool claims = false;
            if (code == EventTouch::EventCode::BEGAN) {
                // A listener that already holds the touch is not asked again, and one without
                // onTouchBegan can never claim.
                if (found == claimed.end() && listener->onTouchBegan && listener->onTouchBegan(touch, event)) {
                    claims = true;
                    // The callback may have removed its own listener, which cleared the claims;
                    // adding one now would outlive the registration. The touch still counts as
                    // claimed for swallowing below.
                    if (listener->isRegistered())
                        claimed.push_back(touch);
                }
            } else if (found != claimed.end()) {
                claims = true;
                if (code == EventTouch::EventCode::MOVED) {
                    if (listener->onTouchMoved)
                        listener->onTouchMoved(touch, event);
                } else {
                    // Erased before the callback, which may remove the listener and clear this
                    // vector, leaving the iterator invalid.
                    claimed.erase(found);
                    if (listener->onTouchEnded)
                        listener->onTouchEnded(touch, event);
                }
            }
            // Swallowing ends the loop for this touch only; a stopped event also ends the loop
            // over touches below.
            if (event->isStopped() || (claims && listener->isSwallowTouches()))
                break;
        }
        if (event->isStopped())
            break;
    }
    // An ended touch is forgotten by every listener, also by one that was
    // disabled meanwhile or that the dispatch did not reach.
    if (code != EventTouch::EventCode::ENDED)
        return;
    for (EventListener* listener : _listeners) {
        if (listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE)
            continue;
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches;
        for (Touch* touch : event->getTouches())
            claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
    }
}

} // namespace engine
