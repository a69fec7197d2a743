#pragma once

#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

class VxPAnimationObject;
struct JSClass;

// The script class "Animation": a wrapper (VxJsWrapper) of a 2D animation
// node. Scripts make one with `new Animation(animationModel, component)`,
// which hangs a new animation node in a camera-facing billboard on the
// component's entity, restarts it and schedules its update so that it plays;
// ComponentScript.animation wraps the node of an existing 2D animation
// component. Scripts move (script units: node units over 50), turn, scale,
// fade, show, play and set frames of the node. No function reports an
// error: a wrong count ends the script silently, and once the node is gone
// (its entity removed), or for an object made without a model and an
// entity, every function does nothing.
class VxJsAnimation : public VxJsClassOf<VxPAnimationObject> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
