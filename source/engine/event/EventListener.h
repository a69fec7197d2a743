#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

// Base of the listeners that the event dispatcher calls. A listener is
// registered either with a fixed priority or with the scene-graph priority of
// a node (see EventDispatcher); the dispatcher retains it while it is
// registered.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, MOUSE, ACCELERATION };

    Type getType() const { return _type; }

    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    bool isRegistered() const { return _registered; }
    // The priority it was added with; 0 for a scene-graph listener.
    int getFixedPriority() const { return _fixedPriority; }
    // The node whose place in the scene orders it, or null.
    Node* getAssociatedNode() const { return _node; }

protected:
    explicit EventListener(Type type) : _type(type) {}

    // Delivers an event of the listener's type (touches go through the
    // dispatcher's own claiming rules instead).
    virtual void onEvent(Event* event) = 0;

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
    // Registration order, for equal priorities.
    unsigned long _serial = 0;
};

} // namespace engine
