/*
 * Defines the script classes that stand for model objects and converts between a native model and
 * its script object. Each class is declared once on the global object; wrap then makes an object
 * of a given class for a model, and modelOf leads back from the object to the model. The storage
 * itself is left to VxJsWrapper, whose flags and class ops all three share.
 */
#include "bindings/VxJsModelWrapper.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsWrapper.h"
#include "core/VxModel.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

// These types serve only as template arguments that pick a script class, so declarations are
// enough and their headers are not needed.
class VxModelAnimation;
class VxModelAsset;
class VxModelKeyframeAnimation;
class VxModelMesh;

namespace {

// The three classes differ only in name, yet each needs its own JSClass, because script objects
// are told apart by the address of their class.
const JSClass kAnimationModel = {"AnimationModel", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr,
                                 nullptr};
[[maybe_unused]] const bool kAnimationModelKind = VxJsClass::standsFor<VxModelAnimation>(&kAnimationModel);
const JSClass kMeshModel = {"Mesh Model", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kMeshModelKind = VxJsClass::standsFor<VxModelMesh>(&kMeshModel);
const JSClass kAssetModel = {"Asset Model", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr,
                             nullptr};
[[maybe_unused]] const bool kAssetModelKind = VxJsClass::standsFor<VxModelAsset>(&kAssetModel);

// The constructor passed on is the one that does nothing; script objects for models come from
// wrap. Without a function table the class has no methods of its own.
bool declare(JSContext* cx, JS::HandleObject global, const JSClass* jsClass, const JSFunctionSpec* functions = nullptr)
{
    return VxJsClass::declare(cx, global, jsClass, VxJsClass::noOp, nullptr, functions, nullptr, nullptr) != nullptr;
}

const JSFunctionSpec kAssetFunctions[] = {
    JS_FN("name", VxJsModelWrapper::name, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

const JSClass* VxJsModelWrapper::animationModelClass()
{
    return &kAnimationModel;
}

const JSClass* VxJsModelWrapper::meshModelClass()
{
    return &kMeshModel;
}

const JSClass* VxJsModelWrapper::assetModelClass()
{
    return &kAssetModel;
}

bool VxJsModelWrapper::initAnimationModel(JSContext* cx, JS::HandleObject global)
{
    return declare(cx, global, &kAnimationModel);
}

bool VxJsModelWrapper::initMeshModel(JSContext* cx, JS::HandleObject global)
{
    return declare(cx, global, &kMeshModel);
}

bool VxJsModelWrapper::initAssetModel(JSContext* cx, JS::HandleObject global)
{
    return declare(cx, global, &kAssetModel, kAssetFunctions);
}

JSObject* VxJsModelWrapper::wrap(JSContext* cx, const JSClass* jsClass, VxModel* model)
{
    // A null model is passed on as an empty pointer, because calling sharedFromThis on it would
    // dereference null.
    return VxJsWrapper::wrapModel(cx, jsClass, model != nullptr ? model->sharedFromThis() : nullptr);
}

std::shared_ptr<VxModel> VxJsModelWrapper::modelOf(JSObject* object, const JSClass* jsClass)
{
    return VxJsWrapper::modelOf(object, jsClass);
}

bool VxJsModelWrapper::name(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) {
        return VxJsClass::fail(cx, "expecting 0 arguments");
    }
    // Accepts this objects of two classes, so the keyframe animation class can use the same native
    // in its function table. An object of another class gives null, and the call fails.
    auto* model =
        VxJsClass::nativeThis<VxModel>(cx, args, {&kAssetModel, VxJsClass::classOf<VxModelKeyframeAnimation>()});
    if (model == nullptr) {
        return false;
    }
    JSString* text = VxJsClass::textToString(cx, model->name());
    // Making a script string allocates and can fail, so the result is checked before it is set.
    if (text == nullptr) {
        return false;
    }
    args.rval().setString(text);
    return true;
}
