/*
 * Sets up the script class "Component" and ties it to the native type VxComponent when init runs;
 * componentOfTwin then asks for the native object by that type.
 */
#include "script/api/VxJsComponent.h"

#include "components/VxComponent.h"
#include "script/api/VxJsClass.h"

#include <js/Class.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"Component", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

bool VxJsComponent::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith<VxComponent>(cx, global, &kClass, nullptr);
}

VxComponent* VxJsComponent::componentOfTwin(JSObject* object)
{
    return VxJsClass::nativeAs<VxComponent>(object);
}
