#pragma once

#include <js/TypeDecls.h>

// The script classes "Button" and "Image": wrappers (VxJsWrapper) of an
// interface screen's button or image, made anew by each Ui.find. A Button
// is activated, placed (physics units: the node's position over 50),
// turned, scaled, faded and shown or hidden by scripts, and runs the
// function assigned to its onClick on activation; an Image is faded and
// shown or hidden. Scripts cannot make one with `new`.
class VxJsButton {
public:
    // Declare "Button" or "Image" on the global object.
    static bool initButton(JSContext* cx, JS::HandleObject global);
    static bool initImage(JSContext* cx, JS::HandleObject global);
};
