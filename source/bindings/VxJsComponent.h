#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

class VxComponent;
struct JSClass;

// The script class "Component": the twin every component gets from its base,
// unless its kind replaces it with a class of its own. It has no functions,
// and scripts cannot make one with `new`.
class VxJsComponent : public VxJsTwinClassOf<VxComponent> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // The component behind the twin of any component class (this one or a
    // kind's own); null for another object or a twin whose component is
    // gone.
    static VxComponent* componentOfTwin(JSObject* object);
};
