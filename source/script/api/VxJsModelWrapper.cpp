/*
 * Sets up three script classes that stand for models and differ only in name, and moves models in
 * and out of their objects. wrap stores a raw VxModel pointer in the private slot of a new object;
 * modelOf reads it back and returns a shared owner.
 */
#include "script/api/VxJsModelWrapper.h"

#include "core/VxModel.h"
#include "script/VxJsObject.h"
#include "script/api/VxJsClass.h"

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

namespace {

const JSClass kAnimationModel = {"AnimationModel", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
const JSClass kMeshModel = {"Mesh Model", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Code tells these classes apart by the address of the JSClass, not by its name. The name contains
// a space, so a script cannot write it as a plain identifier.
const JSClass kAssetModel = {"Asset Model", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

bool declare(JSContext* cx, JS::HandleObject global, const JSClass* jsClass)
{
    return VxJsClass::declare(cx, global, jsClass, VxJsClass::noOp, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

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
    return declare(cx, global, &kAssetModel);
}

JSObject* VxJsModelWrapper::wrap(JSContext* cx, const JSClass* jsClass, VxModel* model)
{
    // Rooted because creating the object can start a collection.
    JS::RootedObject prototype(cx, VxJsClass::prototype(cx, jsClass));
    JSObject* object = JS_NewObjectWithGivenProto(cx, jsClass, prototype);
    // With a null model the object is still returned, its slot left undefined. The stored pointer
    // is raw and does not keep the model alive.
    if (object != nullptr && model != nullptr) {
        JS::SetReservedSlot(object, VxJsObject::kPrivateSlot, JS::PrivateValue(model));
    }
    return object;
}

std::shared_ptr<VxModel> VxJsModelWrapper::modelOf(JSObject* object, const JSClass* jsClass)
{
    auto* model = static_cast<VxModel*>(VxJsClass::privateOf(object, jsClass));
    // sharedFromThis joins the model's existing owners; a new shared_ptr made from the raw pointer
    // would delete the model a second time.
    return model != nullptr ? model->sharedFromThis() : nullptr;
}
