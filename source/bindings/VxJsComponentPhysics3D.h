#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponentPhysics3D;
struct JSClass;

// The script class "ComponentPhysics3D": the twin of a 3D entity's physics component. It has no functions
// yet, and scripts cannot make one with `new`.
class VxJsComponentPhysics3D : public VxJsTwinClassOf<VxComponentPhysics3D> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
