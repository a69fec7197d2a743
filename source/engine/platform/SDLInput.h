#pragma once

#include "engine/event/EventKeyboard.h"

#include <SDL_keycode.h>

namespace engine {

// Turns SDL's input events into the engine's events.
class SDLInput
{
  public:
    // The engine key for an SDL key. Letters give KEY_A to KEY_Z whatever the
    // shift state; Return and keypad Enter give KEY_ENTER; keys the engine
    // does not know give KEY_NONE.
    static EventKeyboard::KeyCode keyCodeFromSDL(SDL_Keycode key);
};

} // namespace engine
