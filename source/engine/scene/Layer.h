#pragma once

#include "engine/event/EventKeyboard.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;

// A node that spans the director's window size, placed by its origin.
//
// A layer can hear keys and touches through its own virtual handlers, ordered
// by its place in the scene (scene-graph priority), while it is running.
class Layer : public Node {
public:
    static Layer* create();

    Layer();
    ~Layer() override;
    bool init() override;

    // Keys reach onKeyPressed and onKeyReleased while enabled.
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return _keyboardListener != nullptr; }
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

    // Touches reach onTouchBegan (which claims a touch by returning true),
    // then onTouchMoved and onTouchEnded, while enabled. Touches are always
    // delivered one at a time; the mode is kept for callers that set it.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    virtual void setTouchMode(Touch::DispatchMode mode) { _touchMode = mode; }
    Touch::DispatchMode getTouchMode() const { return _touchMode; }
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);

private:
    EventListenerKeyboard* _keyboardListener = nullptr;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    Touch::DispatchMode _touchMode = Touch::DispatchMode::ALL_AT_ONCE;
};

} // namespace engine
