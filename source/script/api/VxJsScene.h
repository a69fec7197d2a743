#pragma once

#include <js/TypeDecls.h>

class VxScreenScene3D;
struct JSClass;

// The script class "Scene": the twin of a running 3D scene. It has no
// functions yet, and scripts cannot make one with `new`.
class VxJsScene {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The scene behind a Scene object; null for an object of another class
    // or a twin whose scene is gone.
    static VxScreenScene3D* nativeOf(JSObject* object);
};
