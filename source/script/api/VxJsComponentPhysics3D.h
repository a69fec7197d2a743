#pragma once

#include <js/TypeDecls.h>

class VxComponentPhysics3D;
struct JSClass;

// The script class "ComponentPhysics3D": the twin of a 3D entity's physics component. It has no functions
// yet, and scripts cannot make one with `new`.
class VxJsComponentPhysics3D {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The native object behind a ComponentPhysics3D object; null for an object of
    // another class or a twin whose native object is gone.
    static VxComponentPhysics3D* nativeOf(JSObject* object);
};
