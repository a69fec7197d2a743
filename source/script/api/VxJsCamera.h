#pragma once

#include <js/TypeDecls.h>

class VxEntityCameraCc;
struct JSClass;

// The script class "Camera": the twin of a camera entity. It has no
// functions yet, and scripts cannot make one with `new`.
class VxJsCamera {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The camera behind a Camera object; null for an object of another class
    // or a twin whose camera is gone.
    static VxEntityCameraCc* nativeOf(JSObject* object);
};
