#pragma once

// Header-only: only the GL test executables link Xlib.

#include <cstring>

// After everything else in the including file: Xlib's macros (None, Bool,
// Status…) clash with other headers.
#include <X11/Xlib.h>

namespace testsupport {

inline int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

inline Window findWindowBelow(Display* display, Window parent, const char* title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
        bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match) {
            return parent;
        }
    }
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            found = findWindowBelow(display, children[i], title);
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

// Depth-first search below `parent` for a window with the given title; 0 when none.
// Windows come and go during the search (SDL makes short-lived ones while it
// sets up OpenGL): errors about vanished windows are ignored meanwhile.
inline Window findWindow(Display* display, Window parent, const char* title)
{
    XSync(display, False);
    auto previous = XSetErrorHandler(ignoreXError);
    Window found = findWindowBelow(display, parent, title);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

} // namespace testsupport
