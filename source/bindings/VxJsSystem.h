#pragma once

#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

struct JSClass;

// The script class "System": the game-wide services outside any scene
// object, as functions of the class object itself (no instances): saving
// the progress, the platform's name, the screen, visible and window sizes,
// the frame rate, haptic feedback, a store review and the two sound mute
// flags.
class VxJsSystem : public VxJsClassOf<VxJsSystem> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
