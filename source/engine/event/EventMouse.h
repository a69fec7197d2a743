#pragma once

#include "engine/event/Event.h"
#include "engine/math/Vec2.h"

namespace engine {

// A mouse button pressed or released, the cursor moved, or the wheel turned.
// The cursor is in design units with the origin at the bottom left (y grows
// upward, as in OpenGL).
class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_NONE, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };

    // Button numbers; they convert to int.
    enum MouseButton : int {
        BUTTON_UNSET = -1,
        BUTTON_LEFT = 0,
        BUTTON_RIGHT = 1,
        BUTTON_MIDDLE = 2,
        BUTTON_4 = 3,
        BUTTON_5 = 4,
    };

    explicit EventMouse(MouseEventType mouseEventType) : Event(Type::MOUSE), _mouseEventType(mouseEventType) {}

    MouseEventType getMouseEventType() const { return _mouseEventType; }

    void setCursorPosition(float x, float y) { _cursor.set(x, y); }
    float getCursorX() const { return _cursor.x; }
    float getCursorY() const { return _cursor.y; }
    Vec2 getLocation() const { return _cursor; }

    // The button pressed or released; for a move, the lowest-numbered button
    // held, or BUTTON_UNSET.
    void setMouseButton(MouseButton button) { _mouseButton = button; }
    MouseButton getMouseButton() const { return _mouseButton; }

    // Wheel movement: y positive away from the user, x positive to the right.
    void setScrollData(float scrollX, float scrollY) { _scroll.set(scrollX, scrollY); }
    float getScrollX() const { return _scroll.x; }
    float getScrollY() const { return _scroll.y; }

private:
    MouseEventType _mouseEventType;
    MouseButton _mouseButton = BUTTON_UNSET;
    Vec2 _cursor;
    Vec2 _scroll;
};

} // namespace engine
