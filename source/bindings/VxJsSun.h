#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxEntityLightSunCc;
struct JSClass;

// The script class "Sun": the twin of a 3D scene's sun. Scripts aim its
// directional light and set its colour and intensity (natives shared with
// the other lights, VxJsLight). Scripts cannot make one with `new`.
class VxJsSun : public VxJsTwinClassOf<VxEntityLightSunCc> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
