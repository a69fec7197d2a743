#include "script/api/VxJsScene.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"Scene", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsScene::jsClass()
{
    return &kClass;
}

bool VxJsScene::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

VxScreenScene3D* VxJsScene::nativeOf(JSObject* object)
{
    return static_cast<VxScreenScene3D*>(VxJsClass::privateOf(object, &kClass));
}
