#pragma once

#include "bindings/VxJsValueClassOf.h"

#include <js/TypeDecls.h>

namespace engine {
struct Quaternion;
}
struct JSClass;

// The script class "Quaternion": a quaternion of the engine owned by its
// script object. `new Quaternion()` makes the identity (0, 0, 0, 1); x, y, z
// and w read its components (assigning them changes nothing); inverse and
// toEuler (degrees, the script convention) act on it; the static functions
// build and combine quaternions. Wherever a quaternion is taken, any object
// with x, y, z and w serves.
class VxJsQuaternion : public VxJsValueClassOf<engine::Quaternion> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
