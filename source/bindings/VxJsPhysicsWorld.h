#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxDiscreteDynamicsWorld;
struct JSClass;

// The script class "Physics World": the twin of a 3D scene's physics world.
// Scripts read and set the three time values of its step and ask what lies
// in a sphere or along a segment, optionally filtered by a collision kind
// (a text), an asset model or an entity. Scripts cannot make one with `new`.
class VxJsPhysicsWorld : public VxJsTwinClassOf<VxDiscreteDynamicsWorld> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
