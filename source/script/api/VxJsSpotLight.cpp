/*
 * Declares the script class "Spot Light" and its colour and intensity setters, which hand their
 * call to VxJsLight with kClass as the accepted class.
 */
#include "script/api/VxJsSpotLight.h"

#include "script/api/VxJsClass.h"
#include "script/api/VxJsLight.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Spot Light", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Nobody reads the constant; its initialiser runs at program start and ties kClass to
// VxEntitySpotLightCc.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxEntitySpotLightCc>(&kClass);

bool setColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsLight::setColorOf(cx, argc, vp, {&kClass}, "expecting 1 arguments - rotation");
}

bool setIntensity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsLight::setIntensityOf(cx, argc, vp, {&kClass}, "expecting 1 arguments - rotation");
}

} // namespace

bool VxJsSpotLight::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsLight::declarePlaced(cx, global, &kClass, setColor, setIntensity);
}
