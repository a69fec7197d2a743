/*
 * Registers "Component" as the class for VxComponent while the program starts, and declares it
 * later without functions. Lookups go through the kind table, so twins of other classes registered
 * as VxComponent are found too.
 */
#include "bindings/VxJsComponent.h"

#include "bindings/VxJsClass.h"
#include "components/VxComponent.h"

#include <js/Class.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"Component", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponent>(&kClass);

} // namespace

bool VxJsComponent::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, nullptr);
}

VxComponent* VxJsComponent::componentOfTwin(JSObject* object)
{
    return VxJsClass::nativeAs<VxComponent>(object);
}
