#pragma once

#include <js/TypeDecls.h>

class VxComponentTrail;
struct JSClass;

// The script class "ComponentTrail": the twin of a trail component, setting
// the colour of its ribbon. Scripts cannot make one with `new`.
class VxJsComponentTrail {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The component behind a ComponentTrail object; null for an object of
    // another class or a twin whose component is gone.
    static VxComponentTrail* nativeOf(JSObject* object);
};
