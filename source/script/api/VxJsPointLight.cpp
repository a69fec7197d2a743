/*
 * Declares the script class "Point Light" without a function table of its own, and turns one of
 * its objects back into the native light entity kept in its slot.
 */
#include "script/api/VxJsPointLight.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Point Light", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsPointLight::jsClass()
{
    return &kClass;
}

bool VxJsPointLight::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxEntityPointLightCc* VxJsPointLight::nativeOf(JSObject* object)
{
    return static_cast<VxEntityPointLightCc*>(VxJsClass::privateOf(object, &kClass));
}
