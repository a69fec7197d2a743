#pragma once

#include "bindings/VxJsClass.h"
#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

// A script class whose objects are the twins of native objects of one kind:
// besides its class, the native object behind one of its twins.
template <typename Native>
class VxJsTwinClassOf : public VxJsClassOf<Native> {
public:
    // The native object behind an object of the class; null for an object
    // of another class or a twin whose native object is gone.
    static Native* nativeOf(JSObject* object)
    {
        return static_cast<Native*>(VxJsClass::privateOf(object, VxJsClassOf<Native>::jsClass()));
    }
};
