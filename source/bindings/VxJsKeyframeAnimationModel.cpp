/*
 * Wraps keyframe animation models for scripts and unwraps them again for native code. The two
 * directions, wrap and modelOf, rest on the same kClass, whose address tells these objects from
 * all others. The duration native also unwraps through modelOf, but only after a check that
 * reports a bad `this`, since modelOf reports nothing itself.
 */
#include "bindings/VxJsKeyframeAnimationModel.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsModelWrapper.h"
#include "bindings/VxJsWrapper.h"
#include "core/VxModelCast.h"
#include "models/resources/VxModelKeyframeAnimation.h"

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {
    "Keyframe Animation Model", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxModelKeyframeAnimation>(&kClass);

bool duration(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call) {
        if (VxJsClass::nativeThis<void>(call.cx, call.args, &kClass) == nullptr) {
            return false;
        }
        // The shared pointer keeps the model alive while its duration is read. toObject() needs an
        // object value, which the check above has established.
        const std::shared_ptr<VxModelKeyframeAnimation> model =
            VxJsKeyframeAnimationModel::modelOf(&call.args.thisv().toObject());
        return call.giveNumber(model ? static_cast<double>(model->duration()) : 0.0);
    });
}

const JSFunctionSpec kFunctions[] = {
    JS_FN("name", VxJsModelWrapper::name, 0, VxJsClass::kFunctionAttributes),
    JS_FN("duration", duration, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsKeyframeAnimationModel::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}

JSObject* VxJsKeyframeAnimationModel::wrap(JSContext* cx, const std::shared_ptr<VxModelKeyframeAnimation>& model)
{
    return VxJsWrapper::wrapModel(cx, &kClass, model);
}

std::shared_ptr<VxModelKeyframeAnimation> VxJsKeyframeAnimationModel::modelOf(JSObject* object)
{
    // The class is compared before the wrapper is opened, because an object of another class need
    // not keep a model where VxJsWrapper looks for one.
    if (object == nullptr || JS::GetClass(object) != &kClass) {
        return nullptr;
    }
    return modelCast<VxModelKeyframeAnimation>(VxJsWrapper::modelOf(object));
}
