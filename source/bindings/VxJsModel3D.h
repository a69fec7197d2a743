#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponentAnimation3D;
struct JSClass;

// The script class "Model3D": the twin of a 3D model component, placing,
// colouring, retexturing and re-meshing its sprite (positions and scales in
// script units, 50 node units each). Scripts cannot make one with `new`.
class VxJsModel3D : public VxJsTwinClassOf<VxComponentAnimation3D> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
