#pragma once

// Where a window stands on the X display and how large it is, as the X
// server reports it. Header-only: only the GL test executable links Xlib.

#include <ostream>

// Last: it brings Xlib's macros.
#include "support/XWindowSearch.h"

namespace playertest {

struct WindowGeometry {
    int x = -1, y = -1, width = -1, height = -1;
};

inline bool operator==(const WindowGeometry& a, const WindowGeometry& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline std::ostream& operator<<(std::ostream& out, const WindowGeometry& geometry)
{
    return out << "(" << geometry.x << ", " << geometry.y << ") " << geometry.width << " x " << geometry.height;
}

// The window's position on the root window and its size; -1 for what the
// server cannot tell.
inline WindowGeometry geometryOf(Display* display, Window window)
{
    WindowGeometry geometry;
    XWindowAttributes attributes = {};
    Window child = 0;
    if (XGetWindowAttributes(display, window, &attributes) != 0 &&
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y, &child) !=
            0) {
        geometry.width = attributes.width;
        geometry.height = attributes.height;
    }
    return geometry;
}

} // namespace playertest
