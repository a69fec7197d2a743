/*
 * Pins down the numbers behind the engine's key codes and the way SDL keys are turned into them.
 * Two tables carry the expectations: one ties key codes to numbers, the other ties those numbers
 * to the SDL keys that must yield them. The tests check the enumeration, then the translation of
 * listed keys and letters, then that the remaining SDL keys avoid the fixed numbers. A number
 * added to the first table needs its SDL keys in the second, or the last test reports those keys
 * as collisions.
 */
#include "engine/platform/SDLInput.h"

#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <map>
#include <set>
#include <vector>

using engine::SDLInput;
using KeyCode = engine::EventKeyboard::KeyCode;

namespace {

// clang-format off
// Every key number the program compares, with its fixed value.
const std::vector<std::pair<KeyCode, int>> kFixedKeys = {
    {KeyCode::KEY_PAUSE, 1}, {KeyCode::KEY_SCROLL_LOCK, 2}, {KeyCode::KEY_PRINT, 3}, {KeyCode::KEY_SYSREQ, 4},
    {KeyCode::KEY_ESCAPE, 6}, {KeyCode::KEY_BACKSPACE, 7}, {KeyCode::KEY_TAB, 8}, {KeyCode::KEY_CAPS_LOCK, 11},
    {KeyCode::KEY_MENU, 18}, {KeyCode::KEY_HYPER, 19}, {KeyCode::KEY_INSERT, 20}, {KeyCode::KEY_HOME, 21},
    {KeyCode::KEY_PG_UP, 22}, {KeyCode::KEY_DELETE, 23}, {KeyCode::KEY_END, 24}, {KeyCode::KEY_PG_DOWN, 25},
    {KeyCode::KEY_LEFT_ARROW, 26}, {KeyCode::KEY_RIGHT_ARROW, 27}, {KeyCode::KEY_UP_ARROW, 28},
    {KeyCode::KEY_DOWN_ARROW, 29}, {KeyCode::KEY_NUM_LOCK, 30},
    {KeyCode::KEY_F1, 47}, {KeyCode::KEY_F2, 48}, {KeyCode::KEY_F3, 49}, {KeyCode::KEY_F4, 50},
    {KeyCode::KEY_F5, 51}, {KeyCode::KEY_F6, 52}, {KeyCode::KEY_F7, 53}, {KeyCode::KEY_F8, 54},
    {KeyCode::KEY_F9, 55}, {KeyCode::KEY_F10, 56}, {KeyCode::KEY_F11, 57}, {KeyCode::KEY_F12, 58},
    {KeyCode::KEY_SPACE, 59}, {KeyCode::KEY_APOSTROPHE, 67}, {KeyCode::KEY_PLUS, 71}, {KeyCode::KEY_COMMA, 72},
    {KeyCode::KEY_MINUS, 73}, {KeyCode::KEY_PERIOD, 74}, {KeyCode::KEY_SLASH, 75},
    {KeyCode::KEY_0, 76}, {KeyCode::KEY_1, 77}, {KeyCode::KEY_2, 78}, {KeyCode::KEY_3, 79}, {KeyCode::KEY_4, 80},
    {KeyCode::KEY_5, 81}, {KeyCode::KEY_6, 82}, {KeyCode::KEY_7, 83}, {KeyCode::KEY_8, 84}, {KeyCode::KEY_9, 85},
    {KeyCode::KEY_COLON, 86}, {KeyCode::KEY_SEMICOLON, 87}, {KeyCode::KEY_EQUAL, 89},
    {KeyCode::KEY_CAPITAL_D, 96}, {KeyCode::KEY_CAPITAL_E, 97}, {KeyCode::KEY_CAPITAL_G, 99},
    {KeyCode::KEY_CAPITAL_H, 100}, {KeyCode::KEY_LEFT_BRACKET, 119}, {KeyCode::KEY_BACK_SLASH, 120},
    {KeyCode::KEY_RIGHT_BRACKET, 121}, {KeyCode::KEY_UNDERSCORE, 122},
    {KeyCode::KEY_A, 124}, {KeyCode::KEY_B, 125}, {KeyCode::KEY_C, 126}, {KeyCode::KEY_D, 127},
    {KeyCode::KEY_E, 128}, {KeyCode::KEY_F, 129}, {KeyCode::KEY_G, 130}, {KeyCode::KEY_H, 131},
    {KeyCode::KEY_I, 132}, {KeyCode::KEY_J, 133}, {KeyCode::KEY_K, 134}, {KeyCode::KEY_L, 135},
    {KeyCode::KEY_M, 136}, {KeyCode::KEY_N, 137}, {KeyCode::KEY_O, 138}, {KeyCode::KEY_P, 139},
    {KeyCode::KEY_Q, 140}, {KeyCode::KEY_R, 141}, {KeyCode::KEY_S, 142}, {KeyCode::KEY_T, 143},
    {KeyCode::KEY_U, 144}, {KeyCode::KEY_V, 145}, {KeyCode::KEY_W, 146}, {KeyCode::KEY_X, 147},
    {KeyCode::KEY_Y, 148}, {KeyCode::KEY_Z, 149},
    {KeyCode::KEY_LEFT_BRACE, 150}, {KeyCode::KEY_RIGHT_BRACE, 152}, {KeyCode::KEY_ENTER, 164},
};

// The SDL keys that produce each fixed key number.
const std::multimap<int, SDL_Keycode> kSdlKeys = {
    {1, SDLK_PAUSE}, {2, SDLK_SCROLLLOCK}, {3, SDLK_PRINTSCREEN}, {4, SDLK_SYSREQ}, {6, SDLK_ESCAPE},
    {7, SDLK_BACKSPACE}, {8, SDLK_TAB}, {11, SDLK_CAPSLOCK}, {18, SDLK_MENU}, {18, SDLK_APPLICATION},
    {20, SDLK_INSERT}, {21, SDLK_HOME}, {22, SDLK_PAGEUP}, {23, SDLK_DELETE}, {24, SDLK_END},
    {25, SDLK_PAGEDOWN}, {26, SDLK_LEFT}, {27, SDLK_RIGHT}, {28, SDLK_UP}, {29, SDLK_DOWN},
    {30, SDLK_NUMLOCKCLEAR},
    {47, SDLK_F1}, {48, SDLK_F2}, {49, SDLK_F3}, {50, SDLK_F4}, {51, SDLK_F5}, {52, SDLK_F6},
    {53, SDLK_F7}, {54, SDLK_F8}, {55, SDLK_F9}, {56, SDLK_F10}, {57, SDLK_F11}, {58, SDLK_F12},
    {59, SDLK_SPACE}, {67, SDLK_QUOTE}, {71, SDLK_PLUS}, {72, SDLK_COMMA}, {73, SDLK_MINUS},
    {74, SDLK_PERIOD}, {75, SDLK_SLASH},
    {76, SDLK_0}, {77, SDLK_1}, {78, SDLK_2}, {79, SDLK_3}, {80, SDLK_4},
    {81, SDLK_5}, {82, SDLK_6}, {83, SDLK_7}, {84, SDLK_8}, {85, SDLK_9},
    {86, SDLK_COLON}, {87, SDLK_SEMICOLON}, {89, SDLK_EQUALS},
    {119, SDLK_LEFTBRACKET}, {120, SDLK_BACKSLASH}, {121, SDLK_RIGHTBRACKET}, {122, SDLK_UNDERSCORE},
    {150, SDLK_KP_LEFTBRACE}, {152, SDLK_KP_RIGHTBRACE},
    {164, SDLK_RETURN}, {164, SDLK_RETURN2}, {164, SDLK_KP_ENTER},
};
// clang-format on

int number(KeyCode code)
{
    // Turns the code into a plain int, which gtest can compare with the tables and print on
    // failure.
    return static_cast<int>(code);
}

// Reads the enumeration alone, without the SDL translation. An enumerator added in front of KEY_A,
// say, could push it from 124 to 125 and would fail here.
TEST(SDLInput, FixedKeyNumbers)
{
    for (const auto& [code, value] : kFixedKeys)
        EXPECT_EQ(number(code), value);
}

// Several SDL keys may share a number: SDLK_RETURN, SDLK_RETURN2 and SDLK_KP_ENTER all give 164,
// which is why kSdlKeys is a multimap. Numbers without an entry, such as 19 for KEY_HYPER, are not
// covered here.
TEST(SDLInput, SdlKeysGiveTheirFixedNumbers)
{
    for (const auto& [value, key] : kSdlKeys)
        EXPECT_EQ(number(SDLInput::keyCodeFromSDL(key)), value) << "SDL key " << key;
}

// Both 'a' and 'A' give 124, and both 'z' and 'Z' give 124 + 25 = 149. So a capital D gives 127,
// the number of KEY_D, and not 96, that of KEY_CAPITAL_D.
TEST(SDLInput, LettersGiveAToZWhateverTheShiftState)
{
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(number(SDLInput::keyCodeFromSDL(SDLK_a + i)), 124 + i);
        EXPECT_EQ(number(SDLInput::keyCodeFromSDL('A' + i)), 124 + i);
    }
}

// No other SDL key lands on a fixed number, so the program never mistakes one
// key for another.
TEST(SDLInput, OtherKeysCollideWithNoFixedNumber)
{
    std::set<int> fixed;
    for (const auto& entry : kFixedKeys)
        fixed.insert(entry.second);
    // Keys that may land on a fixed number; the loop over the SDL keys skips them because the
    // tests above cover them.
    std::set<SDL_Keycode> expected;
    for (const auto& entry : kSdlKeys)
        expected.insert(entry.second);
    // kSdlKeys lists no letters, so they are added here; capitals are left to the range check in
    // the loop.
    for (int i = 0; i < 26; ++i)
        expected.insert(SDLK_a + i);

    std::vector<SDL_Keycode> keys;
    // SDL uses the character itself as the key code of printable keys, so 0 to 127 covers them
    // along with the control characters.
    for (int c = 0; c < 128; ++c)
        keys.push_back(c);
    // Keys without a character carry their scan code inside a key code of a separate range. Going
    // through every scan code also yields values that SDL gives no name.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        keys.push_back(SDL_SCANCODE_TO_KEYCODE(sc));
    for (SDL_Keycode key : keys) {
        if (expected.count(key) || (key >= 'A' && key <= 'Z'))
            continue;
        // For instance '{' is among the keys but not in kSdlKeys, so it must not give 150, the
        // number of KEY_LEFT_BRACE; that one belongs to SDLK_KP_LEFTBRACE.
        EXPECT_EQ(fixed.count(number(SDLInput::keyCodeFromSDL(key))), 0u) << "SDL key " << key;
    }
    // The loop shows only that these keys miss the fixed numbers; here their exact codes are
    // checked. Keypad digits stay apart from the top row, where SDLK_7 gives 83, and an unknown
    // key gives KEY_NONE.
    EXPECT_EQ(SDLInput::keyCodeFromSDL(SDLK_KP_7), KeyCode::KEY_KP_7);
    EXPECT_EQ(SDLInput::keyCodeFromSDL(SDLK_KP_0), KeyCode::KEY_KP_0);
    EXPECT_EQ(SDLInput::keyCodeFromSDL(SDLK_LSHIFT), KeyCode::KEY_LEFT_SHIFT);
    EXPECT_EQ(SDLInput::keyCodeFromSDL(SDLK_UNKNOWN), KeyCode::KEY_NONE);
}

} // namespace
