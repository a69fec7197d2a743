#pragma once

#include "engine/math/Rect.h"

namespace engine {
class GLView;
}

// Where the game window goes and how large its frame is, in display pixels.
struct VxWindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The windowed placement on a display: a frame of half the display's size
// (landscape: half width by half height; portrait: the two exchanged),
// centred on the display.
VxWindowPlacement windowedPlacement(const engine::Rect& displayBounds, bool landscape);

// Puts the view's window into borderless full screen on its display, or into
// a centred window of half the display's size (see windowedPlacement).
void applyWindowMode(engine::GLView* view, bool fullScreen, bool landscape);
