#include "script/api/VxJsLinker.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Linker", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsLinker::jsClass()
{
    return &kClass;
}

bool VxJsLinker::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxEntityLinkerCc* VxJsLinker::nativeOf(JSObject* object)
{
    return static_cast<VxEntityLinkerCc*>(VxJsClass::privateOf(object, &kClass));
}
