/*
 * Holds the four JSClass records of the 3D physics and one VxJsTwinClass object for each, reached
 * through the static accessors. The init functions declare a class on the global object, after
 * which makeTwin can look up its prototype and give a native object its script twin. nativeOf goes
 * the other way, from the script object to the native pointer.
 */
#include "script/api/VxJsTwinClass.h"

#include "script/VxJsObject.h"
#include "script/VxScriptController.h"
#include "script/api/VxJsClass.h"

#include <js/Class.h>
#include <jsapi.h>

namespace {

const JSClass kComponentPhysics3D = {"ComponentPhysics3D", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr,
                                     nullptr};
const JSClass kComponentCollision = {"ComponentCollision", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr,
                                     nullptr};
const JSClass kLinker = {"Linker", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
const JSClass kPhysicsWorld = {"Physics World", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const VxJsTwinClass& VxJsTwinClass::componentPhysics3D()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The other three accessors work alike.
    static const VxJsTwinClass twinClass(&kComponentPhysics3D);
    return twinClass;
}

const VxJsTwinClass& VxJsTwinClass::componentCollision()
{
    static const VxJsTwinClass twinClass(&kComponentCollision);
    return twinClass;
}

const VxJsTwinClass& VxJsTwinClass::linker()
{
    static const VxJsTwinClass twinClass(&kLinker);
    return twinClass;
}

const VxJsTwinClass& VxJsTwinClass::physicsWorld()
{
    static const VxJsTwinClass twinClass(&kPhysicsWorld);
    return twinClass;
}

const JSClass* VxJsTwinClass::jsClass() const
{
    return jsClass_;
}

bool VxJsTwinClass::init(JSContext* cx, JS::HandleObject global) const
{
    // noOp stands in as the constructor and the tables of functions and properties stay null; a
    // null prototype means that the declaration failed.
    return VxJsClass::declare(cx, global, jsClass_, VxJsClass::noOp, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

void* VxJsTwinClass::nativeOf(JSObject* object) const
{
    return VxJsClass::privateOf(object, jsClass_);
}

void VxJsTwinClass::makeTwin(VxJsObject& object, void* native) const
{
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    // Without a context or a global object there is no realm to make the twin in, so the object
    // stays without one.
    if (cx == nullptr || host->global() == nullptr) {
        return;
    }
    // The realm must be entered before the prototype is looked up and the twin is made, since both
    // belong to the current global. It is left again at the end of the scope.
    JSAutoRealm realm(cx, host->global());
    // Rooted because creating the object can start a garbage collection, which could free or move
    // an unrooted prototype.
    JS::RootedObject prototype(cx, VxJsClass::prototype(cx, jsClass_));
    object.createJsObject(prototype, jsClass_, native);
}

bool VxJsTwinClass::initComponentPhysics3D(JSContext* cx, JS::HandleObject global)
{
    return componentPhysics3D().init(cx, global);
}

bool VxJsTwinClass::initComponentCollision(JSContext* cx, JS::HandleObject global)
{
    return componentCollision().init(cx, global);
}

bool VxJsTwinClass::initLinker(JSContext* cx, JS::HandleObject global)
{
    return linker().init(cx, global);
}

bool VxJsTwinClass::initPhysicsWorld(JSContext* cx, JS::HandleObject global)
{
    return physicsWorld().init(cx, global);
}
