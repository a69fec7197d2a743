/*
 * Lets scripts create ComponentScript objects, with or without `new`, and decides which of them
 * get a native component. While a Collector exists, construct makes a native component, links it
 * and the script object both ways, and hands it to that Collector. When the run is over, keepOnly
 * picks the one to keep and deletes the others.
 */
#include "script/api/VxJsComponentScript.h"

#include "script/VxJsObject.h"
#include "script/api/VxComponentScript.h"
#include "script/api/VxJsClass.h"

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"ComponentScript", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

VxJsComponentScript::Collector* gCollector = nullptr;

bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject object(cx);
    if (args.isConstructing()) {
        object = JS_NewObjectForConstructor(cx, &kClass, args);
    } else {
        // Called without `new`: the same object as with it.
        JS::RootedObject prototype(cx, VxJsClass::prototype(cx, &kClass));
        object = JS_NewObjectWithGivenProto(cx, &kClass, prototype);
    }
    if (!object) {
        return false;
    }
    // Only a component script's creation run makes a component: anywhere
    // else nobody would own it, and the object stays without one.
    if (gCollector != nullptr) {
        auto* component = new VxComponentScript();
        component->setJsObject(object);
        JS::SetReservedSlot(object, VxJsObject::kPrivateSlot, JS::PrivateValue(component));
        gCollector->add(component);
    }
    args.rval().setObject(*object);
    return true;
}

} // namespace

const JSClass* VxJsComponentScript::jsClass()
{
    return &kClass;
}

bool VxJsComponentScript::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, construct, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

VxComponentScript* VxJsComponentScript::nativeOf(JSObject* object)
{
    return static_cast<VxComponentScript*>(VxJsClass::privateOf(object, &kClass));
}

// Remembers the Collector that was active, so runs can nest. Collectors must therefore end in the
// reverse order of their creation.
VxJsComponentScript::Collector::Collector() : outer_(gCollector)
{
    gCollector = this;
}

VxJsComponentScript::Collector::~Collector()
{
    gCollector = outer_;
}

// Compares pointers only, so a candidate this Collector did not make is not touched and gives
// null. A kept component is no longer held here and passes to the caller.
VxComponentScript* VxJsComponentScript::Collector::keepOnly(VxComponentScript* candidate)
{
    VxComponentScript* kept = nullptr;
    for (VxComponentScript* component : made_) {
        if (component == candidate) {
            kept = component;
        } else {
            delete component;
        }
    }
    made_.clear();
    return kept;
}
