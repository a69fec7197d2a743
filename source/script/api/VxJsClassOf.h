#pragma once

#include "script/api/VxJsClass.h"

#include <js/TypeDecls.h>

// What a script class that stands for a kind of native object gives the
// program, the same for each: its class, known once the class is declared,
// and the native object behind one of its objects.
template <typename Native>
class VxJsClassOf {
public:
    // The class; null before it is declared.
    static const JSClass* jsClass() { return VxJsClass::classOf<Native>(); }
    // The native object behind an object of the class; null for an object
    // of another class or a twin whose native object is gone.
    static Native* nativeOf(JSObject* object) { return static_cast<Native*>(VxJsClass::privateOf(object, jsClass())); }
};
