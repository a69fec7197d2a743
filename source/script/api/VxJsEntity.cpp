#include "script/api/VxJsEntity.h"

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "script/api/VxJsCamera.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsLinker.h"
#include "script/api/VxJsSun.h"

#include <js/Class.h>
#include <js/Object.h>

namespace {

const JSClass kClass = {"Entity", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsEntity::jsClass()
{
    return &kClass;
}

bool VxJsEntity::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declarePlain(cx, global, &kClass);
}

VxEntityAssetCc* VxJsEntity::nativeOf(JSObject* object)
{
    return static_cast<VxEntityAssetCc*>(VxJsClass::privateOf(object, &kClass));
}

VxEntityCc* VxJsEntity::entityOf(JSObject* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    const JSClass* jsClass = JS::GetClass(object);
    if (jsClass == &kClass) {
        return nativeOf(object);
    }
    if (jsClass == VxJsLinker::jsClass()) {
        return VxJsLinker::nativeOf(object);
    }
    if (jsClass == VxJsCamera::jsClass()) {
        return VxJsCamera::nativeOf(object);
    }
    if (jsClass == VxJsSun::jsClass()) {
        return VxJsSun::nativeOf(object);
    }
    return nullptr;
}

bool VxJsEntity::isEntityObject(JSObject* object)
{
    if (object == nullptr) {
        return false;
    }
    const JSClass* jsClass = JS::GetClass(object);
    return jsClass == &kClass || jsClass == VxJsLinker::jsClass() || jsClass == VxJsCamera::jsClass() ||
           jsClass == VxJsSun::jsClass();
}

bool VxJsEntity::toEntity(JSContext* cx, const JS::CallArgs& args, unsigned index, VxEntityCc** out)
{
    if (index >= args.length() || !args[index].isObject() || !isEntityObject(&args[index].toObject())) {
        return VxJsClass::wrongKind(cx, index, "an Entity");
    }
    *out = entityOf(&args[index].toObject());
    return true;
}

bool VxJsEntity::reparent(engine::Node* child, engine::Node* parent)
{
    for (engine::Node* up = parent; up != nullptr; up = up->getParent()) {
        if (up == child) {
            return false;
        }
    }
    const engine::Mat4 world = child->getNodeToWorldTransform();
    const engine::Mat4 local = parent->getNodeToWorldTransform().getInversed() * world;
    child->retain();
    child->removeFromParent();
    parent->addChild(child);
    child->release();
    engine::Vec3 scale;
    engine::Quaternion rotation;
    engine::Vec3 translation;
    local.decompose(&scale, &rotation, &translation);
    child->setPosition3D(translation);
    child->setRotationQuat(rotation);
    child->setScaleX(scale.x);
    child->setScaleY(scale.y);
    child->setScaleZ(scale.z);
    return true;
}
