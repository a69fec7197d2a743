#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxEntityPointLightCc;
struct JSClass;

// The script class "Point Light": the twin of a 3D scene's point light.
// Scripts place, turn, show, colour and remove it and set its intensity and
// range (natives shared with the other lights, VxJsLight). Scripts cannot
// make one with `new`.
class VxJsPointLight : public VxJsTwinClassOf<VxEntityPointLightCc> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
