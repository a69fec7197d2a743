/*
 * Binds the trail component's script class to native functions. A script call enters a native
 * here, which gets the trail from the call's `this` and then acts on it. Only the colour setter is
 * written out; the other entries are shared component templates instantiated for the trail type.
 * init puts the whole table on the global object.
 */
#include "bindings/VxJsComponentTrail.h"

#include "behaviours/world3d/VxComponentTrail.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsComponentNatives.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"ComponentTrail", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Nothing reads this constant; it exists for the standsFor call that initialises it.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentTrail, VxComponent>(&kClass);

using Trail = VxComponentTrail;

// r, g, b, each truncated and cut to its low 8 bits; an alpha is read and
// left unused: the ribbon keeps its opacity.
bool setColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Trail* trail = vxjscomponent::enter<Trail>(cx, args, &kClass, args.length() == 3 || args.length() == 4,
                                               "expecting 3 or 4 arguments, RGB[A]");
    engine::Color4F colour;
    // The null test comes first, so the colour is read only once enter has given a trail.
    if (trail == nullptr || !vxjscomponent::readColour(cx, args, &colour)) {
        return false;
    }
    const engine::Color4B bytes = vxjscomponent::colourBytes(colour);
    trail->setColor(bytes.r, bytes.g, bytes.b);
    return true;
}

// Passed to the shared templates as an argument, which has to be a compile-time constant.
constexpr auto trailClass = &VxJsComponentTrail::jsClass;

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

const JSFunctionSpec kFunctions[] = {
    JS_FN("setColor", setColor, 1, kAttrs),
    JS_FN("isRemoved", (vxjscomponent::isRemoved<Trail, trailClass>), 0, kAttrs),
    JS_FN("globalDepth", (vxjscomponent::globalDepth<Trail, trailClass>), 0, kAttrs),
    JS_FN("setGlobalDepth", (vxjscomponent::setGlobalDepth<Trail, trailClass>), 1, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsComponentTrail::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
