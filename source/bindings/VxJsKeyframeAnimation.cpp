/*
 * Lets a script reach the animation model that a keyframe animation component plays. The call goes
 * from the script object to its component, from there to the component's model, and wraps the
 * animation that this model gives.
 */
#include "bindings/VxJsKeyframeAnimation.h"

#include "behaviours/world3d/VxComponentKeyframeAnimation.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsWrapper.h"
#include "core/VxModelCast.h"
#include "models/components/VxModelComponentKeyframeAnimation.h"
#include "models/resources/VxModelKeyframeAnimation.h"

#include <js/Class.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"Keyframe Animation", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// The bool is never read, hence maybe_unused; the call in its initialiser is what matters.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentKeyframeAnimation, VxComponent>(&kClass);

bool animation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call) {
        auto* component = VxJsClass::nativeThis<VxComponentKeyframeAnimation>(call.cx, call.args, &kClass);
        if (component == nullptr) {
            return false;
        }
        // When the cast gives nothing, wrapModel still runs, with null, so the script receives an
        // empty wrapper rather than an error.
        const auto model = modelCast<VxModelComponentKeyframeAnimation>(component->model());
        return call.giveObject(VxJsWrapper::wrapModel(call.cx, VxJsClass::classOf<VxModelKeyframeAnimation>(),
                                                      model ? model->animation() : nullptr));
    });
}

const JSFunctionSpec kFunctions[] = {
    JS_FN("animation", animation, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsKeyframeAnimation::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
