#pragma once

#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

struct JSClass;

// The script class "Input": polls the pointer record of the input handler
// (touch down, where it began and where it is, the mouse position and held
// buttons) through functions of the class object itself (no instances).
// Positions are the record's own: window points, origin top left.
class VxJsInput : public VxJsClassOf<VxJsInput> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
