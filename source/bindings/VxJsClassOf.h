#pragma once

#include "bindings/VxJsClass.h"

#include <js/TypeDecls.h>

// What every script class gives the program, the same for each: its class,
// found by the kind of native it stands for (a class without natives stands
// for itself) once the class is declared.
template <typename Kind>
class VxJsClassOf {
public:
    // The class, known from the start of the program.
    static const JSClass* jsClass() { return VxJsClass::classOf<Kind>(); }
};
