/*
 * Lets scripts switch a collision component, ask what it collides with and rebuild or reshape its
 * shape. The natives written here go through `Natives::run`, which hands their lambdas the
 * component; the shape functions are shared templates, instantiated for this component and its
 * class. One table binds them all to script names, and `init` declares the class with it.
 */
#include "bindings/VxJsComponentCollision.h"

#include "behaviours/world3d/VxComponentCollision.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsShapeNatives.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/path/VxEntityLevelPathCc.h"
#include "scene3d/path/VxScenePath.h"

#include <js/Class.h>
#include <js/PropertySpec.h>

namespace {

const JSClass kClass = {"ComponentCollision", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// The bool exists only so that its initializer registers the class at program start. Naming
// VxComponent as well lets VxJsComponent::componentOfTwin accept these twins. The private slot
// must hold a VxComponentCollision pointer, as the table's reader casts it to that type before
// converting to VxComponent.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentCollision, VxComponent>(&kClass);

using Collision = VxComponentCollision;

using Natives = VxJsCall::Of<Collision, &kClass>;

bool setActive(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - boolean", true),
                        [](VxJsCall& call, Collision* collision) {
                            collision->setEnabled(VxJsClass::toFlag(call.args, 0));
                            return true;
                        });
}

bool collisionObject(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true), [](VxJsCall& call, Collision* collision) {
            // A level path reads as the path of its scene.
            VxEntityCc* entity = collision->collisionEntity();
            // The cast gives null for a null entity as well as for one of another type, so both
            // fall through to twinValue below.
            if (auto* levelPath = dynamic_cast<VxEntityLevelPathCc*>(entity)) {
                VxScreenScene3D* scene = levelPath->scene();
                // A level path without a scene passes a null path on to wrapRef instead of being
                // followed.
                return call.giveObject(VxJsWrapper::wrapRef(call.cx, VxJsClass::classOf<VxScenePath>(),
                                                            scene != nullptr ? scene->scenePath() : nullptr));
            }
            return call.giveValue(twinValue(entity));
        });
}

bool rebuildShape(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
                        [](VxJsCall&, Collision* collision) {
                            collision->rebuildShape();
                            return true;
                        });
}

bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Handled by the shared isRemoved, because a gone component is a valid answer here.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return VxJsClass::isRemoved(cx, args, &kClass);
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;
using vxjsshape::ShapePart;
// The outer parentheses keep the commas of the template arguments from splitting the arguments of
// JS_FN.
#define VX_SHARED(NAME) (vxjsshape::NAME<Collision, &VxJsComponentCollision::jsClass>)
#define VX_SHAPE(NAME, PART) (vxjsshape::NAME<Collision, &VxJsComponentCollision::jsClass, ShapePart::PART>)

// `collisionObject` and `collisionEntity` are two names for one native, so a change to it shows
// under both. JS_FS_END has to stay last, as the engine reads the table up to it.
const JSFunctionSpec kFunctions[] = {
    JS_FN("setActive", setActive, 1, kAttrs),
    JS_FN("collisionObject", collisionObject, 0, kAttrs),
    JS_FN("collisionEntity", collisionObject, 0, kAttrs),
    JS_FN("rebuildShape", rebuildShape, 0, kAttrs),
    JS_FN("setShapeType", VX_SHARED(setShapeType), 1, kAttrs),
    JS_FN("shapeType", VX_SHARED(shapeType), 0, kAttrs),
    JS_FN("setShapePosition", VX_SHAPE(setShapePart, kPosition), 3, kAttrs),
    JS_FN("shapePosition", VX_SHAPE(shapePart, kPosition), 0, kAttrs),
    JS_FN("setShapeRotation", VX_SHAPE(setShapePart, kRotation), 3, kAttrs),
    JS_FN("shapeRotation", VX_SHAPE(shapePart, kRotation), 0, kAttrs),
    JS_FN("setShapeScale", VX_SHAPE(setShapePart, kScale), 3, kAttrs),
    JS_FN("shapeScale", VX_SHAPE(shapePart, kScale), 0, kAttrs),
    JS_FN("setMesh", VX_SHARED(setMesh), 1, kAttrs),
    JS_FN("mesh", VX_SHARED(mesh), 0, kAttrs),
    JS_FN("setAffectedAsset", VX_SHARED(setAffectedAsset), 1, kAttrs),
    JS_FN("affectedAsset", VX_SHARED(affectedAsset), 0, kAttrs),
    JS_FN("parentEntity", VX_SHARED(parentEntity), 0, kAttrs),
    JS_FN("isRemoved", isRemoved, 0, kAttrs),
    JS_FS_END,
};

#undef VX_SHAPE
#undef VX_SHARED

} // namespace

bool VxJsComponentCollision::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
