/*
 * Declares the script class "ComponentCollision" and leads from its objects back to the native
 * component. The address of kClass is the class's identity, so init and nativeOf must share it.
 */
#include "script/api/VxJsComponentCollision.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"ComponentCollision", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsComponentCollision::jsClass()
{
    return &kClass;
}

bool VxJsComponentCollision::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxComponentCollision* VxJsComponentCollision::nativeOf(JSObject* object)
{
    return static_cast<VxComponentCollision*>(VxJsClass::privateOf(object, &kClass));
}
