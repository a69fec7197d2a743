#pragma once

#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

class VxScenePath;
struct JSClass;

// The script class "ScenePath": a wrapper of a 3D scene's endless path
// (VxJsWrapper), made anew by each call that gives one. Scripts read and set
// the distance along the path, the anchor pose, the path's size and tangent
// at the current section, and the distance along it of an entity or a point
// (distances in node units, positions in physics units). Once the path is
// gone (its scene ended) the getters give zero values and the setters do
// nothing, without a line. Scripts cannot make one with `new`.
class VxJsScenePath : public VxJsClassOf<VxScenePath> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // A new wrapper of the path (an empty one for null); null with the
    // engine's error pending when it cannot be made.
    static JSObject* wrap(JSContext* cx, VxScenePath* path);
    // The path behind a ScenePath object; null for an object of another
    // class or a wrapper whose path is gone.
    static VxScenePath* nativeOf(JSObject* object);
};
