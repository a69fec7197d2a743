#pragma once

#include "engine/event/Event.h"

namespace engine {

// A key pressed or released. Auto-repeat is not reported: one press per
// physical press.
class EventKeyboard : public Event {
public:
    // The key numbers listeners compare. The game data and the program rely
    // on these exact values; keys without a fixed value have numbers from 200
    // on, and keys the engine does not know arrive as KEY_NONE.
    // clang-format off
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_ESCAPE = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_CAPS_LOCK = 11,
        KEY_MENU = 18,
        KEY_HYPER = 19,
        KEY_INSERT = 20,
        KEY_HOME = 21,
        KEY_PG_UP = 22,
        KEY_DELETE = 23,
        KEY_END = 24,
        KEY_PG_DOWN = 25,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        KEY_NUM_LOCK = 30,
        KEY_F1 = 47, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6,
        KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
        KEY_SPACE = 59,
        KEY_APOSTROPHE = 67,
        KEY_PLUS = 71,
        KEY_COMMA = 72,
        KEY_MINUS = 73,
        KEY_PERIOD = 74,
        KEY_SLASH = 75,
        KEY_0 = 76, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
        KEY_COLON = 86,
        KEY_SEMICOLON = 87,
        KEY_EQUAL = 89,
        KEY_CAPITAL_D = 96,
        KEY_CAPITAL_E = 97,
        KEY_CAPITAL_G = 99,
        KEY_CAPITAL_H = 100,
        KEY_LEFT_BRACKET = 119,
        KEY_BACK_SLASH = 120,
        KEY_RIGHT_BRACKET = 121,
        KEY_UNDERSCORE = 122,
        KEY_A = 124, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
        KEY_LEFT_BRACE = 150,
        KEY_RIGHT_BRACE = 152,
        KEY_ENTER = 164,

        // Keys without a fixed value.
        KEY_LEFT_SHIFT = 200,
        KEY_RIGHT_SHIFT,
        KEY_LEFT_CTRL,
        KEY_RIGHT_CTRL,
        KEY_LEFT_ALT,
        KEY_RIGHT_ALT,
        KEY_LEFT_SUPER,
        KEY_RIGHT_SUPER,
        KEY_GRAVE,
        KEY_KP_0, KEY_KP_1, KEY_KP_2, KEY_KP_3, KEY_KP_4, KEY_KP_5, KEY_KP_6, KEY_KP_7, KEY_KP_8, KEY_KP_9,
        KEY_KP_PLUS,
        KEY_KP_MINUS,
        KEY_KP_MULTIPLY,
        KEY_KP_DIVIDE,
        KEY_KP_PERIOD,
        KEY_KP_EQUAL,
        KEY_F13, KEY_F14, KEY_F15, KEY_F16, KEY_F17, KEY_F18,
        KEY_F19, KEY_F20, KEY_F21, KEY_F22, KEY_F23, KEY_F24,
    };
    // clang-format on

    EventKeyboard(KeyCode keyCode, bool isPressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

} // namespace engine
