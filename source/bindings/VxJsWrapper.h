#pragma once

#include "engine/base/WeakRef.h"

#include <js/Class.h>
#include <js/TypeDecls.h>

#include <cstdint>
#include <memory>

class VxModel;

// The script objects that wrap a native object living elsewhere (a model of
// the store, a node, an interface object): the object's private slot holds a
// record that watches the native object without owning it, freed by the
// class's finalizer on the main thread. Once the native object is gone the
// record reads as an empty slot, so natives report "null reference" instead
// of reaching freed memory.
//
// Wrapper classes are declared with kClassFlags and &kClassOps.
class VxJsWrapper {
public:
    static constexpr uint32_t kClassFlags = JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE;
    // The finalizer that frees the record.
    static const JSClassOps kClassOps;
    // Whether the class is declared as a wrapper class.
    static bool isWrapperClass(const JSClass* jsClass);

    // A new wrapper of the class (with its kept prototype) watching the model
    // or the engine object; an empty one for null. Null with the engine's
    // error pending when it cannot be made.
    static JSObject* wrapModel(JSContext* cx, const JSClass* jsClass, const std::shared_ptr<VxModel>& model);
    static JSObject* wrapRef(JSContext* cx, const JSClass* jsClass, engine::Ref* object);

    // What a wrapper object watches while it lives: the model (empty when it
    // is gone or the object is no wrapper) or the engine object (null
    // likewise).
    static std::shared_ptr<VxModel> modelOf(JSObject* object);
    // The model watched by a wrapper of the class; empty for an object of
    // another class or a gone model.
    static std::shared_ptr<VxModel> modelOf(JSObject* object, const JSClass* jsClass);
    static engine::Ref* refOf(JSObject* object);
    // The watched object as a plain pointer, model or engine object; null
    // when it is gone.
    static void* targetOf(JSObject* object);
};
