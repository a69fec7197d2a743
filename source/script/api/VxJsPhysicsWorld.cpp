/*
 * Declares the script class "Physics World" without a function table of its own, and turns one of
 * its objects back into the native dynamics world kept in its slot.
 */
#include "script/api/VxJsPhysicsWorld.h"

#include "script/api/VxJsClass.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Physics World", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsPhysicsWorld::jsClass()
{
    return &kClass;
}

bool VxJsPhysicsWorld::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxDiscreteDynamicsWorld* VxJsPhysicsWorld::nativeOf(JSObject* object)
{
    return static_cast<VxDiscreteDynamicsWorld*>(VxJsClass::privateOf(object, &kClass));
}
