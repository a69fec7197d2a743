#include "script/api/VxJsSpotLight.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Spot Light", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsSpotLight::jsClass()
{
    return &kClass;
}

bool VxJsSpotLight::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxEntitySpotLightCc* VxJsSpotLight::nativeOf(JSObject* object)
{
    return static_cast<VxEntitySpotLightCc*>(VxJsClass::privateOf(object, &kClass));
}
