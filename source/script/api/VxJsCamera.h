#pragma once

#include <js/TypeDecls.h>

class VxEntityCameraCc;
struct JSClass;

// The script class "Camera": the twin of a camera entity (also what
// Entity.camera gives). Scripts move and aim the camera through its
// overrides, change its lens and follow settings and convert between window
// points (y growing upwards) and world points (physics units). Once the
// camera is gone the setters of its pose, follow mode, smoothing, field of
// view and matrix do nothing, its pose getters give zero or the identity,
// `fieldOfView` gives no result, and the other functions report "null
// reference". Scripts cannot make one with `new`.
class VxJsCamera {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The camera behind a Camera object; null for an object of another class
    // or a twin whose camera is gone.
    static VxEntityCameraCc* nativeOf(JSObject* object);
};
