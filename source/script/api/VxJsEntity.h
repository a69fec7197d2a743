#pragma once

#include <js/TypeDecls.h>

class VxEntityAssetCc;
struct JSClass;

// The script class "Entity": the twin of a 3D asset entity. It has no functions yet, and scripts
// cannot make one with `new`.
class VxJsEntity {
public:
    static const JSClass* jsClass();
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The native object behind a Entity object; null for an object of
    // another class or a twin whose native object is gone.
    static VxEntityAssetCc* nativeOf(JSObject* object);
};
