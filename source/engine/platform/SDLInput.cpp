/*
 * Translates SDL keyboard and mouse events into engine events and dispatches them before
 * handleEvent returns. Button and motion events first store the pointer's place in _cursorInView,
 * which dispatchMouse and dispatchTouch then read. The left button also plays a finger: pressing
 * it creates _mouseTouch, motion moves it and release ends it, with the mouse event sent ahead of
 * the touch event each time. _heldButtons remembers pressed buttons between events, so that a
 * motion can name one.
 */
#include "engine/platform/SDLInput.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventMouse.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLView.h"

#include <SDL_events.h>

#include <unordered_map>

namespace engine {

namespace {

using KeyCode = EventKeyboard::KeyCode;

// Steps through a run of key codes by number, so it is right only where the engine's enum lists
// its keys in the same unbroken order as SDL: SDLK_c is 2 steps after SDLK_a and gives KEY_A + 2.
KeyCode offset(KeyCode first, int steps)
{
    return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

// The one table from SDL keys to engine keys (letters, digits and function
// keys are ranges, handled in keyCodeFromSDL).
const std::unordered_map<SDL_Keycode, KeyCode>& keyTable()
{
    // Built on the first call and kept for the rest of the run. Several SDL keys may share one
    // engine key, as the three return keys do, but each SDL key can stand here only once.
    static const std::unordered_map<SDL_Keycode, KeyCode> table = {
        {SDLK_PAUSE, KeyCode::KEY_PAUSE},
        {SDLK_SCROLLLOCK, KeyCode::KEY_SCROLL_LOCK},
        {SDLK_PRINTSCREEN, KeyCode::KEY_PRINT},
        {SDLK_SYSREQ, KeyCode::KEY_SYSREQ},
        {SDLK_ESCAPE, KeyCode::KEY_ESCAPE},
        {SDLK_BACKSPACE, KeyCode::KEY_BACKSPACE},
        {SDLK_TAB, KeyCode::KEY_TAB},
        {SDLK_CAPSLOCK, KeyCode::KEY_CAPS_LOCK},
        {SDLK_MENU, KeyCode::KEY_MENU},
        {SDLK_APPLICATION, KeyCode::KEY_MENU},
        {SDLK_INSERT, KeyCode::KEY_INSERT},
        {SDLK_HOME, KeyCode::KEY_HOME},
        {SDLK_PAGEUP, KeyCode::KEY_PG_UP},
        {SDLK_DELETE, KeyCode::KEY_DELETE},
        {SDLK_END, KeyCode::KEY_END},
        {SDLK_PAGEDOWN, KeyCode::KEY_PG_DOWN},
        {SDLK_LEFT, KeyCode::KEY_LEFT_ARROW},
        {SDLK_RIGHT, KeyCode::KEY_RIGHT_ARROW},
        {SDLK_UP, KeyCode::KEY_UP_ARROW},
        {SDLK_DOWN, KeyCode::KEY_DOWN_ARROW},
        {SDLK_NUMLOCKCLEAR, KeyCode::KEY_NUM_LOCK},
        {SDLK_SPACE, KeyCode::KEY_SPACE},
        {SDLK_QUOTE, KeyCode::KEY_APOSTROPHE},
        {SDLK_PLUS, KeyCode::KEY_PLUS},
        {SDLK_COMMA, KeyCode::KEY_COMMA},
        {SDLK_MINUS, KeyCode::KEY_MINUS},
        {SDLK_PERIOD, KeyCode::KEY_PERIOD},
        {SDLK_SLASH, KeyCode::KEY_SLASH},
        {SDLK_COLON, KeyCode::KEY_COLON},
        {SDLK_SEMICOLON, KeyCode::KEY_SEMICOLON},
        {SDLK_EQUALS, KeyCode::KEY_EQUAL},
        {SDLK_LEFTBRACKET, KeyCode::KEY_LEFT_BRACKET},
        {SDLK_BACKSLASH, KeyCode::KEY_BACK_SLASH},
        {SDLK_RIGHTBRACKET, KeyCode::KEY_RIGHT_BRACKET},
        {SDLK_UNDERSCORE, KeyCode::KEY_UNDERSCORE},
        {SDLK_KP_LEFTBRACE, KeyCode::KEY_LEFT_BRACE},
        {SDLK_KP_RIGHTBRACE, KeyCode::KEY_RIGHT_BRACE},
        {SDLK_RETURN, KeyCode::KEY_ENTER},
        {SDLK_RETURN2, KeyCode::KEY_ENTER},
        {SDLK_KP_ENTER, KeyCode::KEY_ENTER},
        {SDLK_LSHIFT, KeyCode::KEY_LEFT_SHIFT},
        {SDLK_RSHIFT, KeyCode::KEY_RIGHT_SHIFT},
        {SDLK_LCTRL, KeyCode::KEY_LEFT_CTRL},
        {SDLK_RCTRL, KeyCode::KEY_RIGHT_CTRL},
        {SDLK_LALT, KeyCode::KEY_LEFT_ALT},
        {SDLK_RALT, KeyCode::KEY_RIGHT_ALT},
        {SDLK_LGUI, KeyCode::KEY_LEFT_SUPER},
        {SDLK_RGUI, KeyCode::KEY_RIGHT_SUPER},
        {SDLK_BACKQUOTE, KeyCode::KEY_GRAVE},
        {SDLK_KP_0, KeyCode::KEY_KP_0},
        {SDLK_KP_PLUS, KeyCode::KEY_KP_PLUS},
        {SDLK_KP_MINUS, KeyCode::KEY_KP_MINUS},
        {SDLK_KP_MULTIPLY, KeyCode::KEY_KP_MULTIPLY},
        {SDLK_KP_DIVIDE, KeyCode::KEY_KP_DIVIDE},
        {SDLK_KP_PERIOD, KeyCode::KEY_KP_PERIOD},
        {SDLK_KP_EQUALS, KeyCode::KEY_KP_EQUAL},
    };
    return table;
}

} // namespace

EventKeyboard::KeyCode SDLInput::keyCodeFromSDL(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return offset(KeyCode::KEY_A, key - SDLK_a);
    // SDL names letter keys by their lowercase character; capitals are taken too and give the same
    // engine key.
    if (key >= 'A' && key <= 'Z')
        return offset(KeyCode::KEY_A, key - 'A');
    if (key >= SDLK_0 && key <= SDLK_9)
        return offset(KeyCode::KEY_0, key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return offset(KeyCode::KEY_F1, key - SDLK_F1);
    // SDL numbers F13 to F24 apart from F1 to F12, so one range across all of them would not work.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return offset(KeyCode::KEY_F13, key - SDLK_F13);
    // SDL's keypad keys 1 to 9 are one run; keypad 0 comes after them.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return offset(KeyCode::KEY_KP_1, key - SDLK_KP_1);
    auto it = keyTable().find(key);
    // An unknown key gives KEY_NONE, and handleEvent still dispatches it.
    return it == keyTable().end() ? KeyCode::KEY_NONE : it->second;
}

namespace {

// Buttons beyond the five known ones give BUTTON_UNSET: their events are still dispatched, but
// they are not remembered as held.
EventMouse::MouseButton mouseButtonFromSDL(int button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return EventMouse::BUTTON_LEFT;
    case SDL_BUTTON_RIGHT:
        return EventMouse::BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE:
        return EventMouse::BUTTON_MIDDLE;
    case SDL_BUTTON_X1:
        return EventMouse::BUTTON_4;
    case SDL_BUTTON_X2:
        return EventMouse::BUTTON_5;
    default:
        return EventMouse::BUTTON_UNSET;
    }
}

} // namespace

// A touch still in progress is let go without an ENDED event.
SDLInput::~SDLInput()
{
    if (_mouseTouch)
        _mouseTouch->release();
}

// Takes a window point, y down from the top, to design coordinates that also run down from the top
// of the viewport: undo the zoom, subtract the viewport's corner, divide by the scale. With zoom
// 1, a frame 600 high and a viewport at (100, 50) that is 500 high, the viewport's top is 600 -
// 550 = 50; at scale 2 the window point (300, 250) becomes (100, 100). A zoom of zero or less
// counts as 1.
Vec2 SDLInput::windowToView(const GLView& view, float windowX, float windowY)
{
    const float zoom = view.getFrameZoomFactor() > 0.0f ? view.getFrameZoomFactor() : 1.0f;
    const Rect& viewPort = view.getViewPortRect();
    const float frameHeight = view.getFrameSize().height;
    // The viewport's origin is its bottom-left corner in the frame.
    const float viewPortTop = frameHeight - (viewPort.origin.y + viewPort.size.height);
    return Vec2((windowX / zoom - viewPort.origin.x) / view.getScaleX(),
                (windowY / zoom - viewPortTop) / view.getScaleY());
}

void SDLInput::handleEvent(const SDL_Event& event, const GLView& view, EventDispatcher& dispatcher)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Holding a key makes SDL send further key-down events; only the first press gets through.
        if (event.key.repeat)
            return;
        EventKeyboard keyEvent(keyCodeFromSDL(event.key.keysym.sym), event.type == SDL_KEYDOWN);
        dispatcher.dispatchEvent(&keyEvent);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        _cursorInView = windowToView(view, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        const EventMouse::MouseButton button = mouseButtonFromSDL(event.button.button);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Each button owns the bit of its own number. BUTTON_UNSET must stay out, as it stands for
        // no button and has no bit.
        if (button != EventMouse::BUTTON_UNSET) {
            if (down)
                _heldButtons |= 1u << button;
            else
                _heldButtons &= ~(1u << button);
        }
        dispatchMouse(down ? EventMouse::MouseEventType::MOUSE_DOWN : EventMouse::MouseEventType::MOUSE_UP, button,
                      view, dispatcher);
        if (button == EventMouse::BUTTON_LEFT) {
            // The checks on _mouseTouch keep began and ended in pairs: a second press without a
            // release starts no new touch, and a release without a press ends none. The new Touch
            // comes with one reference, which this object holds until the release below.
            if (down && !_mouseTouch) {
                _mouseTouch = new Touch;
                dispatchTouch(EventTouch::EventCode::BEGAN, view, dispatcher);
            } else if (!down && _mouseTouch) {
                dispatchTouch(EventTouch::EventCode::ENDED, view, dispatcher);
                _mouseTouch->release();
                _mouseTouch = nullptr;
            }
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        _cursorInView = windowToView(view, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        EventMouse::MouseButton held = EventMouse::BUTTON_UNSET;
        // The lowest-numbered held button wins, since an event carries just one: with left and
        // right both down, a motion reports left.
        for (int b = EventMouse::BUTTON_LEFT; b <= EventMouse::BUTTON_5; ++b)
            if (_heldButtons & (1u << b)) {
                held = static_cast<EventMouse::MouseButton>(b);
                break;
            }
        dispatchMouse(EventMouse::MouseEventType::MOUSE_MOVE, held, view, dispatcher);
        if (_mouseTouch)
            dispatchTouch(EventTouch::EventCode::MOVED, view, dispatcher);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // SDL reports reversed values when the system flips the wheel direction, and multiplying
        // by -1 undoes that: a flipped 1.5 is sent as -1.5. The cursor stays where the last button
        // or motion event put it.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        dispatchMouse(EventMouse::MouseEventType::MOUSE_SCROLL, EventMouse::BUTTON_UNSET, view, dispatcher,
                      Vec2(event.wheel.preciseX * flip, event.wheel.preciseY * flip));
        break;
    }
    default:
        break;
    }
}

void SDLInput::dispatchMouse(EventMouse::MouseEventType type, EventMouse::MouseButton button, const GLView& view,
                             EventDispatcher& dispatcher, const Vec2& scroll)
{
    EventMouse mouseEvent(type);
    // Mouse events count y up from the bottom, while _cursorInView counts down from the top: with
    // a design height of 720, a y of 100 becomes 620.
    mouseEvent.setCursorPosition(_cursorInView.x, view.getDesignResolutionSize().height - _cursorInView.y);
    mouseEvent.setMouseButton(button);
    mouseEvent.setScrollData(scroll.x, scroll.y);
    dispatcher.dispatchEvent(&mouseEvent);
}

void SDLInput::dispatchTouch(EventTouch::EventCode code, const GLView& view, EventDispatcher& dispatcher)
{
    // The touch stays alive through the dispatch even if this input goes away.
    Touch* touch = _mouseTouch;
    touch->retain();
    // Unlike the mouse event, the touch gets the point still counted from the top, together with
    // the design height. The same Touch object is updated for began, moved and ended, so listeners
    // see one touch throughout.
    touch->setTouchInfo(0, _cursorInView, view.getDesignResolutionSize().height);
    EventTouch touchEvent(code, {touch});
    dispatcher.dispatchEvent(&touchEvent);
    touch->release();
}

} // namespace engine
