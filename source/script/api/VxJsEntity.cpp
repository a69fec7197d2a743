#include "script/api/VxJsEntity.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Entity", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsEntity::jsClass()
{
    return &kClass;
}

bool VxJsEntity::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxEntityAssetCc* VxJsEntity::nativeOf(JSObject* object)
{
    return static_cast<VxEntityAssetCc*>(VxJsClass::privateOf(object, &kClass));
}
