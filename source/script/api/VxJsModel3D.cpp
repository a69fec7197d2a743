/*
 * Declares the script class "Model3D" without a function table of its own, and turns one of its
 * objects back into the native component kept in its reserved slot.
 */
#include "script/api/VxJsModel3D.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Model3D", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsModel3D::jsClass()
{
    return &kClass;
}

bool VxJsModel3D::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxComponentAnimation3D* VxJsModel3D::nativeOf(JSObject* object)
{
    return static_cast<VxComponentAnimation3D*>(VxJsClass::privateOf(object, &kClass));
}
