/*
 * Declares the spot light's script class by filling the shared light template VxJsLight::Placed
 * with this class and its two argument messages; it adds no native of its own.
 */
#include "bindings/VxJsSpotLight.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsLight.h"

#include <js/Class.h>

namespace {

const JSClass kClass = {"Spot Light", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxEntitySpotLightCc>(&kClass);

constexpr char kColorMessage[] = "expecting 1 arguments - rotation";
constexpr char kIntensityMessage[] = "expecting 1 arguments - rotation";

} // namespace

bool VxJsSpotLight::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsLight::Placed<&kClass, kColorMessage, kIntensityMessage>::declare(cx, global);
}
