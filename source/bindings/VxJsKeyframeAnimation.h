#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponentKeyframeAnimation;
struct JSClass;

// The script class "Keyframe Animation": the twin of a keyframe animation
// component. Scripts read which animation model it plays (a new "Keyframe
// Animation Model" each call, empty when the component names none); they
// cannot make one with `new`.
class VxJsKeyframeAnimation : public VxJsTwinClassOf<VxComponentKeyframeAnimation> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
