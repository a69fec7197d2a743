#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxPScreenUi;
struct JSClass;

// The script class "Ui": the twin of an interface screen. Scripts find the
// screen's objects by name (buttons, images, texts and asset entities),
// place asset entities on it, get its camera entity and start or stop its
// music. Scripts cannot make one with `new`.
class VxJsUi : public VxJsTwinClassOf<VxPScreenUi> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
