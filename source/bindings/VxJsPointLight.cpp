/*
 * Sets up the "Point Light" script class by instantiating the natives of VxJsLight::Placed with
 * this class and its two messages.
 */
#include "bindings/VxJsPointLight.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsLight.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Point Light", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxEntityPointLightCc>(&kClass);

// Named arrays, because a string literal cannot itself be a template argument.
constexpr char kColorMessage[] = "expecting 1 arguments - color (Vec3)";
constexpr char kIntensityMessage[] = "expecting 1 arguments - intensity (0-1)";

} // namespace

bool VxJsPointLight::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsLight::Placed<&kClass, kColorMessage, kIntensityMessage>::declare(cx, global);
}
