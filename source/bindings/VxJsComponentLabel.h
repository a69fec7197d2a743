#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponentLabel;
struct JSClass;

// The script class "ComponentLabel": the twin of a 3D label component,
// setting its text and opacity and placing the node that holds it
// (positions in script units, 50 node units each). Scripts cannot make one
// with `new`.
class VxJsComponentLabel : public VxJsTwinClassOf<VxComponentLabel> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
