#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxEntitySpotLightCc;
struct JSClass;

// The script class "Spot Light": the twin of a 3D scene's spot light: the
// functions of "Point Light" and the cut-off angle (natives shared with the
// other lights, VxJsLight). Scripts cannot make one with `new`.
class VxJsSpotLight : public VxJsTwinClassOf<VxEntitySpotLightCc> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
