#pragma once

#include "bindings/VxJsClassOf.h"
#include "bindings/VxJsOwnedValue.h"

#include <js/TypeDecls.h>

// A script class whose objects own a value of the engine (a matrix, a
// quaternion): besides its class, making one and reading its value.
template <typename Value>
class VxJsValueClassOf : public VxJsClassOf<Value> {
public:
    // A new object of the class holding a copy of the value, or null.
    static JSObject* create(JSContext* cx, const Value& value)
    {
        return VxJsOwnedValue<Value>::create(cx, VxJsClassOf<Value>::jsClass(), value);
    }
    // The value of an object of the class; null for an object of another
    // class.
    static Value* valueOf(JSObject* object)
    {
        return VxJsOwnedValue<Value>::valueOf(object, VxJsClassOf<Value>::jsClass());
    }
};
