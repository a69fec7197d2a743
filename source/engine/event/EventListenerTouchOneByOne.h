#pragma once

#include "engine/event/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Touch;

// Receives touches one at a time. onTouchBegan returning true claims the
// touch: only claimed touches reach onTouchMoved and onTouchEnded. A
// swallowing listener that claims a touch keeps it from every later listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    using TouchBeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    // A new listener, autoreleased.
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    TouchBeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    void onEvent(Event*) override {}

private:
    friend class EventDispatcher;

    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;
};

} // namespace engine
