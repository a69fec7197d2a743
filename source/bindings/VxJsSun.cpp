/*
 * Exposes a sun's light to scripts by binding the natives shared in VxJsLight to one class record.
 * The getters go into the function table as they are, while each setter is a thin wrapper that
 * adds the class it accepts and its own usage message. The same kClass address is used by the
 * setters and by init, so the objects scripts receive and the objects the setters accept are of
 * one class.
 */
#include "bindings/VxJsSun.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsLight.h"
#include "scene3d/entities/VxEntityLightSunCc.h"

#include <js/Class.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"Sun", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Nothing reads this flag. Initialising it is what makes the call to standsFor run, during static
// initialisation, tying kClass to the native type.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxEntityLightSunCc, VxEntityCc>(&kClass);

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsLight::setRotationOf(cx, argc, vp, {&kClass}, "expecting 1 argument - Vec3 rotation");
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsLight::setRotationQuatOf(cx, argc, vp, {&kClass}, "expecting 1 argument - Quaternion rotation");
}

bool setColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsLight::setColorOf(cx, argc, vp, {&kClass}, "expecting 1 arguments - Vec3 color");
}

bool setIntensity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsLight::setIntensityOf(cx, argc, vp, {&kClass}, "expecting 1 argument - number intensity");
}

const JSFunctionSpec kFunctions[] = {
    JS_FN("rotation", VxJsLight::rotation, 0, VxJsClass::kFunctionAttributes),
    JS_FN("rotationQuat", VxJsLight::rotationQuat, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setRotation", setRotation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setRotationQuat", setRotationQuat, 1, VxJsClass::kFunctionAttributes),
    JS_FN("color", VxJsLight::color, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setColor", setColor, 1, VxJsClass::kFunctionAttributes),
    JS_FN("intensity", VxJsLight::intensity, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setIntensity", setIntensity, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsSun::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
