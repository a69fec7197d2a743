/*
 * Declares the script class "Sun" and gets the native sun back from a script object, with the
 * address of kClass as the mark of the class.
 */
#include "script/api/VxJsSun.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Sun", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsSun::jsClass()
{
    return &kClass;
}

bool VxJsSun::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxEntityLightSunCc* VxJsSun::nativeOf(JSObject* object)
{
    return static_cast<VxEntityLightSunCc*>(VxJsClass::privateOf(object, &kClass));
}
