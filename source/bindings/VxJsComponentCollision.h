#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponentCollision;
struct JSClass;

// The script class "ComponentCollision": the twin of a 3D entity's collision component (a sensor). It has no functions
// yet, and scripts cannot make one with `new`.
class VxJsComponentCollision : public VxJsTwinClassOf<VxComponentCollision> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
