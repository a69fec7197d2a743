#pragma once

#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

#include <memory>

class VxModelKeyframeAnimation;
struct JSClass;

// The script class "Keyframe Animation Model": a wrapper of a keyframe
// animation model (VxJsWrapper: a model dropped from the store reads as
// gone) with its "Name" and "Duration". Scripts receive them from "Keyframe
// Animation" and "Sub Scene" and hand them back to the sub-scene's animation
// functions; they cannot make one with `new`.
class VxJsKeyframeAnimationModel : public VxJsClassOf<VxModelKeyframeAnimation> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // A new wrapper around the model; an empty one (every function reports
    // "null reference") for null. Null with the engine's error pending when
    // it cannot be made.
    static JSObject* wrap(JSContext* cx, const std::shared_ptr<VxModelKeyframeAnimation>& model);
    // The wrapped model; empty for an object of another class or an empty
    // wrapper.
    static std::shared_ptr<VxModelKeyframeAnimation> modelOf(JSObject* object);
};
