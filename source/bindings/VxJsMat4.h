#pragma once

#include "bindings/VxJsValueClassOf.h"

#include <js/TypeDecls.h>

namespace engine {
class Mat4;
}
struct JSClass;

// The script class "Mat4": a 4x4 matrix of the engine (sixteen floats in
// column-major storage order) owned by its script object. `new Mat4()` makes
// the identity; the property arr reads the sixteen floats (assigning it
// changes nothing); translate, rotate (radians) and scale change the matrix in
// place; the static functions build, combine, apply and invert matrices.
class VxJsMat4 : public VxJsValueClassOf<engine::Mat4> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
