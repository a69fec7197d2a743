#include "engine/event/EventDispatcher.h"

#include "engine/event/EventListener.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"

#include <algorithm>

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

bool isLive(const EventListener* listener)
{
    return listener->isRegistered() && listener->isEnabled();
}

} // namespace

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (!listener || listener->isRegistered())
        return;
    listener->_fixedPriority = fixedPriority;
    listener->_node = nullptr;
    addListener(listener);
}

void EventDispatcher::addListener(EventListener* listener)
{
    listener->retain();
    listener->_registered = true;
    listener->_serial = _nextSerial++;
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
    listener->_registered = false;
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
    std::vector<EventListener*> positive;
    for (EventListener* listener : _listeners) {
        if (listener->getType() != type || !listener->isRegistered())
            continue;
        (listener->_fixedPriority < 0 ? negative : positive).push_back(listener);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority)
            return a->_fixedPriority < b->_fixedPriority;
        return a->_serial < b->_serial;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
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
    if (--_dispatchDepth == 0)
        purgeRemoved();
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event, const std::vector<EventListener*>& listeners)
{
    const EventTouch::EventCode code = event->getEventCode();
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
                if (found == claimed.end() && listener->onTouchBegan && listener->onTouchBegan(touch, event)) {
                    claims = true;
                    if (listener->isRegistered())
                        claimed.push_back(touch);
                }
            } else if (found != claimed.end()) {
                claims = true;
                if (code == EventTouch::EventCode::MOVED) {
                    if (listener->onTouchMoved)
                        listener->onTouchMoved(touch, event);
                } else {
                    claimed.erase(found);
                    if (listener->onTouchEnded)
                        listener->onTouchEnded(touch, event);
                }
            }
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
