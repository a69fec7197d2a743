#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponentAnimation;
struct JSClass;

// The script class "AnimationComponent": the twin of a 2D animation
// component of a 3D entity. Its functions set and read the values the
// component stores (position, rotation, scale, colour, depth, modes, the
// animation) unscaled, and show or hide its player. Scripts cannot make one
// with `new`.
class VxJsAnimationComponent : public VxJsTwinClassOf<VxComponentAnimation> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
