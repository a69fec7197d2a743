#pragma once

#include <js/TypeDecls.h>

class VxEntityLinkerCc;
struct JSClass;

// The script class "Linker": the twin of a 3D scene's linker entity. Scripts
// set its kind, anchor, hinge axis and two entities, build the joint with
// init and drive a hinge's motor; Linker.entityLinkers lists the linkers
// that join an entity. Scripts cannot make one with `new`.
class VxJsLinker {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The native object behind a Linker object; null for an object of
    // another class or a twin whose native object is gone.
    static VxEntityLinkerCc* nativeOf(JSObject* object);
};
