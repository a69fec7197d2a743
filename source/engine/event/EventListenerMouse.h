#pragma once

#include "engine/event/EventListener.h"
#include "engine/event/EventMouse.h"

#include <functional>

namespace engine {

// Receives mouse presses, releases, moves and wheel turns.
class EventListenerMouse : public EventListener {
public:
    using MouseCallback = std::function<void(EventMouse*)>;

    // A new listener, autoreleased.
    static EventListenerMouse* create();

    MouseCallback onMouseDown;
    MouseCallback onMouseUp;
    MouseCallback onMouseMove;
    MouseCallback onMouseScroll;

protected:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
    void onEvent(Event* event) override;
};

} // namespace engine
