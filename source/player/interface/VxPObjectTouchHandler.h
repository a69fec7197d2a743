#pragma once

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

// A mix-in for objects that take touches one at a time from the engine's
// event dispatcher. The listener is made by registerTouch and removed by the
// destructor; the dispatcher keeps it alive while it is registered.
class VxPObjectTouchHandler {
public:
    virtual ~VxPObjectTouchHandler();

    // Returning true claims the touch: only claimed touches are moved and ended.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) = 0;

    // Removes the registered listener from the dispatcher, when there is one.
    void unregisterTouch();

protected:
    VxPObjectTouchHandler() = default;
    VxPObjectTouchHandler(const VxPObjectTouchHandler&) = delete;
    VxPObjectTouchHandler& operator=(const VxPObjectTouchHandler&) = delete;

    // Makes the touch listener (not swallowing) and adds it to the director's
    // event dispatcher with the fixed priority.
    // Registering again first removes the listener held before.
    void registerTouch(int priority);

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
