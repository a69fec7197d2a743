#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponentTrail;
struct JSClass;

// The script class "ComponentTrail": the twin of a trail component, setting
// the colour of its ribbon. Scripts cannot make one with `new`.
class VxJsComponentTrail : public VxJsTwinClassOf<VxComponentTrail> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
