#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxEntityLinkerCc;
struct JSClass;

// The script class "Linker": the twin of a 3D scene's linker entity. Scripts
// set its kind, anchor, hinge axis and two entities, build the joint with
// init and drive a hinge's motor; Linker.entityLinkers lists the linkers
// that join an entity. Scripts cannot make one with `new`.
class VxJsLinker : public VxJsTwinClassOf<VxEntityLinkerCc> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
