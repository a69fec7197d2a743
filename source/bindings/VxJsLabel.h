#pragma once

#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

class VxPObjectText;
struct JSClass;

// The script class "Label": a wrapper of an interface text that Ui.find
// gives, setting its text, opacity factor and position (node units,
// unscaled). A wrapper whose text went with its screen reports "null
// reference". Scripts cannot make one with `new`.
class VxJsLabel : public VxJsClassOf<VxPObjectText> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // A new Label wrapper of the text; null with the engine's error pending
    // when it cannot be made.
    static JSObject* wrap(JSContext* cx, VxPObjectText* text);
};
