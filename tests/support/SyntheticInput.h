#pragma once

#include <SDL_events.h>

namespace testsupport {

// SDL events as the window would deliver them; positions in window units.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false);
SDL_Event mouseButtonEvent(Uint8 button, bool down, int x, int y);
SDL_Event mouseMotionEvent(int x, int y);
SDL_Event mouseWheelEvent(float x, float y);

} // namespace testsupport
