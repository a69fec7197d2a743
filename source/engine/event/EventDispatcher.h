#pragma once

#include "engine/base/Ref.h"
#include "engine/event/EventListener.h"

#include <vector>

namespace engine {

class Event;
class EventTouch;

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
class EventDispatcher : public Ref
{
  public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);

  private:
    void addListener(EventListener* listener);
    static void unregister(EventListener* listener);
    std::vector<EventListener*> listenersInOrder(EventListener::Type type) const;
    void dispatchTouchEvent(EventTouch* event, const std::vector<EventListener*>& listeners);
    void purgeRemoved();

    // Registered listeners, retained, in registration order.
    std::vector<EventListener*> _listeners;
    // Listeners added during a dispatch, retained, joining after it.
    std::vector<EventListener*> _added;
    int _dispatchDepth = 0;
    unsigned long _nextSerial = 0;
};

} // namespace engine
