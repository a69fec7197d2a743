#include "script/VxJsObject.h"

#include "script/VxScriptController.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/RootingAPI.h>
#include <jsapi.h>

namespace {

// Empties the private slot of a twin, provided its class has one.
void clearPrivateSlot(JSObject* object)
{
    if (object != nullptr && JSCLASS_RESERVED_SLOTS(JS::GetClass(object)) > VxJsObject::kPrivateSlot) {
        JS::SetReservedSlot(object, VxJsObject::kPrivateSlot, JS::UndefinedValue());
    }
}

} // namespace

VxJsObject::~VxJsObject()
{
    releaseJsObject();
}

void VxJsObject::createJsObject(JS::HandleObject prototype, const JSClass* jsClass, void* native)
{
    releaseJsObject();
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    if (cx == nullptr || host->global() == nullptr) {
        return;
    }
    JSAutoRealm realm(cx, host->global());
    JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, jsClass, prototype));
    if (!object) {
        host->reportPendingException();
        return;
    }
    JS::SetReservedSlot(object, kPrivateSlot, JS::PrivateValue(native));
    setJsObject(object);
}

void VxJsObject::setJsObject(JSObject* object)
{
    releaseJsObject();
    if (object == nullptr) {
        return;
    }
    JSContext* cx = VxScriptController::getInstance()->context();
    if (cx == nullptr) {
        return;
    }
    root_ = new JS::PersistentRootedObject(cx, object);
}

JSObject* VxJsObject::jsObject() const
{
    return root_ != nullptr ? root_->get() : nullptr;
}

void VxJsObject::releaseJsObject()
{
    if (root_ == nullptr) {
        return;
    }
    // A root whose engine has already shut down was emptied by it; the object
    // it held is gone and must not be touched.
    if (root_->initialized()) {
        clearPrivateSlot(root_->get());
    }
    delete root_;
    root_ = nullptr;
}
