#pragma once

#include <js/TypeDecls.h>

class VxEntityCameraCc;
struct JSClass;

// The script class "Camera": the twin of a camera entity, and the plain
// objects of the class that Entity.camera makes (each call a new one,
// watching the camera without owning it). Scripts move and aim the camera through its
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
    // A new plain Camera object of the camera (empty for null); null with the
    // engine's error pending when it cannot be made.
    static JSObject* wrap(JSContext* cx, VxEntityCameraCc* camera);
    // Whether the object is a Camera: the twin or a plain one.
    static bool isCamera(JSObject* object);
    // The camera behind a Camera object; null for an object of another class
    // or one whose camera is gone.
    static VxEntityCameraCc* nativeOf(JSObject* object);
};
