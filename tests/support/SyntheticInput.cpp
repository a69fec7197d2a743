/*
 * Fills in SDL events by hand, so that tests can feed input without a window or device. Each
 * function zeroes the whole event union first, so fields it does not set, such as the timestamp
 * and window id, are 0 instead of stack contents.
 */
#include "support/SyntheticInput.h"

#include <cstring>

namespace testsupport {

SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event mouseButtonEvent(Uint8 button, bool down, int x, int y)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // SDL counts 1 for a single click and 2 for a double click.
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotionEvent(int x, int y)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event mouseWheelEvent(float x, float y)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEWHEEL;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.preciseX = x;
    event.wheel.preciseY = y;
    // The cast drops the fraction towards zero: a scroll of 0.5 has preciseY 0.5 but y 0, and -1.5
    // gives -1.
    event.wheel.x = static_cast<Sint32>(x);
    event.wheel.y = static_cast<Sint32>(y);
    return event;
}

} // namespace testsupport
