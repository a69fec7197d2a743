/*
 * Declares the script class "ComponentPhysics3D" and leads from its objects back to the native
 * component. The address of kClass is the class's identity, so init and nativeOf must share it.
 */
#include "script/api/VxJsComponentPhysics3D.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"ComponentPhysics3D", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsComponentPhysics3D::jsClass()
{
    return &kClass;
}

bool VxJsComponentPhysics3D::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxComponentPhysics3D* VxJsComponentPhysics3D::nativeOf(JSObject* object)
{
    return static_cast<VxComponentPhysics3D*>(VxJsClass::privateOf(object, &kClass));
}
