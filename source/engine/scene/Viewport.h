#pragma once

namespace engine {

// A drawing area of the window in pixels, origin at the bottom left.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace engine
