#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxScreenScene3D;
struct JSClass;

// The script class "Scene": the twin of a running 3D scene. It has no
// functions yet, and scripts cannot make one with `new`.
class VxJsScene : public VxJsTwinClassOf<VxScreenScene3D> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
