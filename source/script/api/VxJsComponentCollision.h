#pragma once

#include <js/TypeDecls.h>

class VxComponentCollision;
struct JSClass;

// The script class "ComponentCollision": the twin of a 3D entity's collision component (a sensor). It has no functions
// yet, and scripts cannot make one with `new`.
class VxJsComponentCollision {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The native object behind a ComponentCollision object; null for an object of
    // another class or a twin whose native object is gone.
    static VxComponentCollision* nativeOf(JSObject* object);
};
