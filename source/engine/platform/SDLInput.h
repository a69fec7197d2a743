#pragma once

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventMouse.h"
#include "engine/event/EventTouch.h"
#include "engine/math/Vec2.h"

#include <SDL_keycode.h>

union SDL_Event;

namespace engine {

class EventDispatcher;
class GLView;
class Touch;

// Turns SDL's input events into the engine's events and dispatches them:
// keys (auto-repeat dropped), mouse buttons, moves and wheel, and the left
// mouse button as touch 0, so that menus and touch controls work with a
// mouse. Positions are in design units under the view's resolution policy.
class SDLInput {
public:
    SDLInput() = default;
    ~SDLInput();
    SDLInput(const SDLInput&) = delete;
    SDLInput& operator=(const SDLInput&) = delete;

    // The engine key for an SDL key. Letters give KEY_A to KEY_Z whatever the
    // shift state; Return and keypad Enter give KEY_ENTER; keys the engine
    // does not know give KEY_NONE.
    static EventKeyboard::KeyCode keyCodeFromSDL(SDL_Keycode key);

    // A point of the window (SDL's coordinates) in design units, origin at
    // the top left of the design area.
    static Vec2 windowToView(const GLView& view, float windowX, float windowY);

    // Dispatches what the event means; other events are ignored.
    void handleEvent(const SDL_Event& event, const GLView& view, EventDispatcher& dispatcher);

private:
    void dispatchMouse(EventMouse::MouseEventType type, EventMouse::MouseButton button, const GLView& view,
                       EventDispatcher& dispatcher, const Vec2& scroll = Vec2());
    void dispatchTouch(EventTouch::EventCode code, const GLView& view, EventDispatcher& dispatcher);

    Vec2 _cursorInView;
    unsigned int _heldButtons = 0;
    // The left button's touch, from its press to its release.
    Touch* _mouseTouch = nullptr;
};

} // namespace engine
