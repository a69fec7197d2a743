#pragma once

namespace engine {
class EventListenerMouse;
class EventMouse;
} // namespace engine

// A mix-in for objects that take mouse events from the engine's event
// dispatcher; a derived class overrides only what it needs. The listener is
// made by registerMouse and removed by the destructor.
class VxMouseHandler {
public:
    virtual ~VxMouseHandler();

    virtual void onMouseDown(engine::EventMouse* event);
    virtual void onMouseUp(engine::EventMouse* event);
    virtual void onMouseMove(engine::EventMouse* event);
    virtual void onMouseScroll(engine::EventMouse* event);

protected:
    VxMouseHandler() = default;
    VxMouseHandler(const VxMouseHandler&) = delete;
    VxMouseHandler& operator=(const VxMouseHandler&) = delete;

    // Makes the mouse listener and adds it to the director's event dispatcher
    // with the fixed priority.
    // Registering again first removes the listener held before.
    void registerMouse(int priority);

    engine::EventListenerMouse* mouseListener = nullptr;

private:
    void unregisterMouse();
};
