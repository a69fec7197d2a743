/*
 * Pairs a phase code with a list of touches, both set only by the constructor; the list is moved
 * in and holds bare pointers that are neither retained nor released here.
 */
#pragma once

#include "engine/event/Event.h"

#include <utility>
#include <vector>

namespace engine {

class Touch;

// Touches that began, moved or ended together.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), _eventCode(code), _touches(std::move(touches))
    {
    }

    EventCode getEventCode() const { return _eventCode; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _eventCode;
    std::vector<Touch*> _touches;
};

} // namespace engine
