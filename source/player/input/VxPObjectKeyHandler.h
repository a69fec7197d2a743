#pragma once

#include "engine/event/EventKeyboard.h"

namespace engine {
class Event;
class EventListenerKeyboard;
} // namespace engine

// A mix-in for objects that take key presses and releases from the engine's
// event dispatcher. The listener is made by registerKeyboard and removed by
// the destructor.
class VxPObjectKeyHandler {
public:
    virtual ~VxPObjectKeyHandler();

    virtual void keyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    virtual void keyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

protected:
    VxPObjectKeyHandler() = default;
    VxPObjectKeyHandler(const VxPObjectKeyHandler&) = delete;
    VxPObjectKeyHandler& operator=(const VxPObjectKeyHandler&) = delete;

    // Makes the keyboard listener and adds it to the director's event
    // dispatcher with the fixed priority 1. Registering again first removes
    // the listener held before.
    void registerKeyboard();

    engine::EventListenerKeyboard* listener = nullptr;

private:
    void unregisterKeyboard();
};
