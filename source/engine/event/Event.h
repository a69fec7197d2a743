#pragma once

namespace engine {

class Node;

// Base of the input events that the event dispatcher hands to listeners.
// Events are made by the sender and live only for one dispatch.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }

    // No further listener receives this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

    // The node of the scene-graph listener being called, null for a
    // fixed-priority listener.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine
