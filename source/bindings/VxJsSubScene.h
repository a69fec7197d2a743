#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponentSubScene;
struct JSClass;

// The script class "Sub Scene": the twin of a sub-scene component. Scripts
// place, turn and scale the sub-scene's node (positions in script units,
// node units / 50), play, stop and tune its keyframe animations (given as
// "Keyframe Animation Model" objects), read and set the animated transform
// of its skeleton's joints by bone name (translations read / 50, written as
// given), and attach entities to bones. A component built without a "Scene"
// has no node: its pose reads as zero and the identity, its pose setters do
// nothing. Scripts cannot make one with `new`.
class VxJsSubScene : public VxJsTwinClassOf<VxComponentSubScene> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
