/*
 * Switches the game window between full screen and a centred window half the display's size. The
 * placement is worked out apart from the view, from the display bounds and orientation alone, and
 * then applied to it.
 */
#include "player/VxWindowMode.h"

#include "engine/platform/GLView.h"

VxWindowPlacement windowedPlacement(const engine::Rect& displayBounds, bool landscape)
{
    // The display's origin is added to the position, so the window is centred on that display even
    // when it doesn't start at 0, 0.
    const int left = static_cast<int>(displayBounds.origin.x);
    const int top = static_cast<int>(displayBounds.origin.y);
    const int width = static_cast<int>(displayBounds.size.width);
    const int height = static_cast<int>(displayBounds.size.height);
    const int halfWidth = static_cast<int>(width * 0.5);
    const int halfHeight = static_cast<int>(height * 0.5);

    VxWindowPlacement placement;
    if (landscape) {
        placement.width = halfWidth;
        placement.height = halfHeight;
        // On a 1920 by 1080 display at 0, 0 the 960 by 540 window goes to x 480, y 270.
        placement.x = left + width / 2 - halfWidth / 2;
        placement.y = top + height / 2 - halfHeight / 2;
    } else {
        // Portrait: the frame is upright, and it is its own size that is
        // centred (centring the landscape size and then turning the frame
        // would push it off the bottom of the display).
        placement.width = halfHeight;
        placement.height = halfWidth;
        // The same display gives an upright window of 540 by 960 at x 690, y 60.
        placement.x = left + (width - placement.width) / 2;
        placement.y = top + (height - placement.height) / 2;
    }
    return placement;
}

void applyWindowMode(engine::GLView* view, bool fullScreen, bool landscape)
{
    if (view == nullptr) {
        return;
    }
    const engine::Rect display = view->getDisplayBounds();
    if (fullScreen) {
        view->setFullScreen(true);
        view->setFrameSize(display.size.width, display.size.height);
    } else {
        const VxWindowPlacement placement = windowedPlacement(display, landscape);
        view->setFullScreen(false);
        view->setWindowPosition(placement.x, placement.y);
        view->setFrameSize(static_cast<float>(placement.width), static_cast<float>(placement.height));
    }
    view->setFrameZoomFactor(1.0f);
}
