#pragma once

#include <js/TypeDecls.h>

class VxComponentAnimation3D;
struct JSClass;

// The script class "Model3D": the twin of a 3D model component, placing,
// colouring, retexturing and re-meshing its sprite (positions and scales in
// script units, 50 node units each). Scripts cannot make one with `new`.
class VxJsModel3D {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The native object behind a Model3D object; null for an object of
    // another class or a twin whose native object is gone.
    static VxComponentAnimation3D* nativeOf(JSObject* object);
};
