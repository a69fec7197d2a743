#include "script/api/VxJsComponent.h"

#include "components/world3d/VxComponentAnimation.h"
#include "components/world3d/VxComponentAnimation3D.h"
#include "components/world3d/VxComponentCollision.h"
#include "components/world3d/VxComponentKeyframeAnimation.h"
#include "components/world3d/VxComponentLabel.h"
#include "components/world3d/VxComponentPhysics3D.h"
#include "components/world3d/VxComponentSubScene.h"
#include "components/world3d/VxComponentTrail.h"
#include "script/api/VxComponentScript.h"
#include "script/api/VxJsAnimationComponent.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsComponentCollision.h"
#include "script/api/VxJsComponentLabel.h"
#include "script/api/VxJsComponentPhysics3D.h"
#include "script/api/VxJsComponentScript.h"
#include "script/api/VxJsComponentTrail.h"
#include "script/api/VxJsKeyframeAnimation.h"
#include "script/api/VxJsModel3D.h"
#include "script/api/VxJsSubScene.h"

#include <js/Class.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"Component", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

} // namespace

const JSClass* VxJsComponent::jsClass()
{
    return &kClass;
}

bool VxJsComponent::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

VxComponent* VxJsComponent::nativeOf(JSObject* object)
{
    return static_cast<VxComponent*>(VxJsClass::privateOf(object, &kClass));
}

VxComponent* VxJsComponent::componentOfTwin(JSObject* object)
{
    if (VxComponent* component = nativeOf(object)) {
        return component;
    }
    if (VxComponent* component = VxJsComponentScript::nativeOf(object)) {
        return component;
    }
    if (VxComponent* component = VxJsComponentPhysics3D::nativeOf(object)) {
        return component;
    }
    if (VxComponent* component = VxJsComponentCollision::nativeOf(object)) {
        return component;
    }
    if (VxComponent* component = VxJsComponentLabel::nativeOf(object)) {
        return component;
    }
    if (VxComponent* component = VxJsComponentTrail::nativeOf(object)) {
        return component;
    }
    if (VxComponent* component = VxJsAnimationComponent::nativeOf(object)) {
        return component;
    }
    if (VxComponent* component = VxJsKeyframeAnimation::nativeOf(object)) {
        return component;
    }
    if (VxComponent* component = VxJsSubScene::nativeOf(object)) {
        return component;
    }
    return VxJsModel3D::nativeOf(object);
}
