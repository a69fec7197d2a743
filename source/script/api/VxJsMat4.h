#pragma once

#include "script/api/VxJsClassOf.h"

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
class VxJsMat4 : public VxJsClassOf<engine::Mat4> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // A new Mat4 object holding a copy of the matrix, or null.
    static JSObject* create(JSContext* cx, const engine::Mat4& matrix);
    // The matrix of a Mat4 object; null for an object of another class.
    static engine::Mat4* valueOf(JSObject* object);
};
