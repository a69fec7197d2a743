#pragma once

// A window's pixels as the X server shows them (XGetImage), for tests that
// look at what the real player draws. Header-only: only the GL test
// executable links Xlib.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "WindowGeometry.h"

#include <X11/Xutil.h>

namespace playertest {

// 0xRRGGBB pixels, rows from the top.
struct WindowPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    static int red(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xff); }
    static int green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xff); }
    static int blue(std::uint32_t pixel) { return static_cast<int>(pixel & 0xff); }
};

// The window's picture; empty (with a failure) when the server gives none.
inline WindowPicture grabWindow(Display* display, Window window)
{
    const WindowGeometry geometry = geometryOf(display, window);
    WindowPicture picture;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(std::max(geometry.width, 1)),
                              static_cast<unsigned>(std::max(geometry.height, 1)), AllPlanes, ZPixmap);
    if (image == nullptr) {
        ADD_FAILURE() << "cannot read the window's pixels";
        return picture;
    }
    picture.width = geometry.width;
    picture.height = geometry.height;
    picture.pixels.reserve(static_cast<std::size_t>(geometry.width) * static_cast<std::size_t>(geometry.height));
    for (int y = 0; y < geometry.height; ++y) {
        for (int x = 0; x < geometry.width; ++x) {
            picture.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
        }
    }
    XDestroyImage(image);
    return picture;
}

} // namespace playertest
