/*
 * Ties a script object to a native one through a heap record of two weak references kept in the
 * object's reserved slot. wrapModel and wrapRef each fill one of the two and leave the other
 * empty, then share wrap to make the object. The script object owns the record from the moment it
 * enters the slot until finalize deletes it. Readers go through recordOf, which checks the class
 * before it touches the slot.
 */
#include "bindings/VxJsWrapper.h"

#include "bindings/VxJsClass.h"
#include "core/VxModel.h"
#include "script/VxJsObject.h"

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

namespace {

// What a wrapper's slot holds.
struct Record {
    std::weak_ptr<VxModel> model;
    engine::WeakRef<engine::Ref> ref;
};

Record* recordOf(JSObject* object)
{
    // Objects of other classes may keep something else in the same slot, so its pointer may be
    // read as a Record only after this test.
    if (object == nullptr || !VxJsWrapper::isWrapperClass(JS::GetClass(object))) {
        return nullptr;
    }
    return JS::GetMaybePtrFromReservedSlot<Record>(object, VxJsObject::kPrivateSlot);
}

void finalize(JS::GCContext*, JSObject* object)
{
    // The slot is still empty if the object never received its record; the pointer is then null
    // and delete does nothing.
    delete JS::GetMaybePtrFromReservedSlot<Record>(object, VxJsObject::kPrivateSlot);
}

JSObject* wrap(JSContext* cx, const JSClass* jsClass, Record* record)
{
    // Holds the record until the object exists, so a failed creation frees it on return.
    std::unique_ptr<Record> owned(record);
    JS::RootedObject prototype(cx, VxJsClass::prototype(cx, jsClass));
    JSObject* object = JS_NewObjectWithGivenProto(cx, jsClass, prototype);
    if (object != nullptr) {
        JS::SetReservedSlot(object, VxJsObject::kPrivateSlot, JS::PrivateValue(owned.release()));
    }
    return object;
}

} // namespace

const JSClassOps VxJsWrapper::kClassOps = {nullptr, nullptr,  nullptr, nullptr, nullptr,
                                           nullptr, finalize, nullptr, nullptr, nullptr};

bool VxJsWrapper::isWrapperClass(const JSClass* jsClass)
{
    // The address of kClassOps is the mark of a wrapper class. A class with its own copy of the
    // same table would not be recognised.
    return jsClass != nullptr && jsClass->cOps == &kClassOps;
}

JSObject* VxJsWrapper::wrapModel(JSContext* cx, const JSClass* jsClass, const std::shared_ptr<VxModel>& model)
{
    auto* record = new Record();
    record->model = model;
    return wrap(cx, jsClass, record);
}

JSObject* VxJsWrapper::wrapRef(JSContext* cx, const JSClass* jsClass, engine::Ref* object)
{
    auto* record = new Record();
    record->ref = engine::WeakRef<engine::Ref>(object);
    return wrap(cx, jsClass, record);
}

std::shared_ptr<VxModel> VxJsWrapper::modelOf(JSObject* object)
{
    Record* record = recordOf(object);
    return record != nullptr ? record->model.lock() : nullptr;
}

std::shared_ptr<VxModel> VxJsWrapper::modelOf(JSObject* object, const JSClass* jsClass)
{
    if (object == nullptr || JS::GetClass(object) != jsClass) {
        return nullptr;
    }
    return modelOf(object);
}

engine::Ref* VxJsWrapper::refOf(JSObject* object)
{
    Record* record = recordOf(object);
    return record != nullptr ? record->ref.get() : nullptr;
}

void* VxJsWrapper::targetOf(JSObject* object)
{
    Record* record = recordOf(object);
    if (record == nullptr) {
        return nullptr;
    }
    if (engine::Ref* ref = record->ref.get()) {
        return ref;
    }
    // The store keeps its models; a model dropped from it reads as gone.
    return record->model.lock().get();
}
