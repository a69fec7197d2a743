#pragma once

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

#include <functional>

namespace engine {

// Receives key presses and releases.
class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    // A new listener, autoreleased.
    static EventListenerKeyboard* create();

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    void onEvent(Event* event) override;
};

} // namespace engine
