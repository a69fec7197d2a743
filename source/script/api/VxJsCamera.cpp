#include "script/api/VxJsCamera.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"Camera", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsCamera::jsClass()
{
    return &kClass;
}

bool VxJsCamera::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

VxEntityCameraCc* VxJsCamera::nativeOf(JSObject* object)
{
    return static_cast<VxEntityCameraCc*>(VxJsClass::privateOf(object, &kClass));
}
