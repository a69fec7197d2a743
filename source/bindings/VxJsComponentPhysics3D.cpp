/*
 * Defines the script class "ComponentPhysics3D" and the natives that scripts call on the physics
 * component of a 3D entity. The simple natives are instances of a few templates that take a member
 * function pointer and leave the argument count, the conversions and finding the component to
 * VxJsCall; the ones that fit no template, such as the contact reports, are written out. The
 * natives keep nothing between calls: they act directly on the component, or on its Bullet body if
 * it has one. kFunctions ties script names to natives, and init hands that table and kClass to
 * VxJsClass.
 */
#include "bindings/VxJsComponentPhysics3D.h"

#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsShapeNatives.h"
#include "bindings/VxJsWrapper.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCc.h"

#include <btBulletDynamicsCommon.h>
#include <js/Array.h>
#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <cmath>
#include <string>

namespace {

// The address of this object identifies the class, and the natives check `this` against it. It has
// no class operations and so no finalizer: collecting a script object does not delete the
// component through this class.
const JSClass kClass = {"ComponentPhysics3D", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Nothing here reads the flag. It exists so that the standsFor call, which names the component
// type, its base and kClass, runs while statics are initialised.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentPhysics3D, VxComponent>(&kClass);

using Physics = VxComponentPhysics3D;
using vxjsshape::setText;
using vxjsshape::setVec3;
using vxjsshape::ShapePart;

// The start of a native: a wrong count reports the message and fails, a gone
// component "null reference".
Physics* enter(JSContext* cx, const JS::CallArgs& args, bool countOk, const char* message)
{
    if (!countOk) {
        VxJsClass::fail(cx, message);
        return nullptr;
    }
    args.rval().setUndefined();
    return VxJsClass::nativeThis<Physics>(cx, args, &kClass);
}

using Natives = VxJsCall::Of<Physics, &kClass>;

// The three components are copied as they are, without the unit change that other twins may make,
// so scripts see Bullet's numbers.
bool setBtVec3(JSContext* cx, const JS::CallArgs& args, const btVector3& vector)
{
    return setVec3(cx, args, engine::Vec3(vector.x(), vector.y(), vector.z()));
}

// x, y, z that will reach the physics world: finite only.
// The natives of one flag argument.
template <void (Physics::*set)(bool)>
bool flagSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The member is a template argument and not a captured value, because JS_FN takes a plain
    // function pointer: each setter gets a function of its own.
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - boolean", true),
                        [](VxJsCall& call, Physics* physics) {
                            (physics->*set)(VxJsClass::toFlag(call.args, 0));
                            return true;
                        });
}

// The natives of three finite numbers.
template <void (Physics::*set)(const btVector3&)>
bool vectorSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    // The body takes the three numbers as parameters, so all of them are read before it runs: a
    // call with one bad number never sets part of a vector. A NaN or infinity in a Bullet body
    // would spread through its later steps.
    return Natives::run<VxJsFinite, VxJsFinite, VxJsFinite>(
        cx, argc, vp, VxJsCall::fails(3, message, true),
        [](VxJsCall&, Physics* physics, VxJsFinite x, VxJsFinite y, VxJsFinite z) {
            (physics->*set)(btVector3(x.value, y.value, z.value));
            return true;
        });
}

// The member returns its vector by value, so the script gets a snapshot. Changing the result does
// not change the body; that needs the matching setter.
template <btVector3 (Physics::*get)() const>
bool vectorGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
        [](VxJsCall& call, Physics* physics) { return setBtVec3(call.cx, call.args, (physics->*get)()); });
}

// Script numbers are doubles, so the float is widened exactly: a stored 0.1f reads as about
// 0.100000001, and scripts should not compare it with 0.1 for equality.
template <float (Physics::*get)() const>
bool numberGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
        [](VxJsCall& call, Physics* physics) { return call.giveNumber(static_cast<double>((physics->*get)())); });
}

// The message is a run-time argument, which gives this template a signature that JS_FN cannot
// take. Small functions such as setMass therefore wrap it and fix the message.
template <void (Physics::*set)(float)>
bool numberSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    return Natives::run<VxJsFinite>(cx, argc, vp, VxJsCall::fails(1, message, true),
                                    [](VxJsCall&, Physics* physics, VxJsFinite value) {
                                        (physics->*set)(value.value);
                                        return true;
                                    });
}

// For members that take nothing and give nothing back; a member with a result would not match the
// template parameter.
template <void (Physics::*act)()>
bool action(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
                        [](VxJsCall&, Physics* physics) {
                            (physics->*act)();
                            return true;
                        });
}

bool setType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The body takes the converted text by reference, so that it can replace an alias in place
    // before the check.
    return Natives::run<std::string>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - string", true),
                                     [](VxJsCall& call, Physics* physics, std::string& type) {
                                         // "kNo" is accepted as another spelling of "kNone". The
                                         // replacement has to come before the check below, which
                                         // knows only the four full names.
                                         if (type == "kNo") {
                                             type = "kNone";
                                         }
                                         // The match is exact and case sensitive: "kdynamic" or an
                                         // empty text fails here, before setType, so the component
                                         // keeps the type it had.
                                         if (type != "kDynamic" && type != "kKinematic" && type != "kStatic" &&
                                             type != "kNone") {
                                             return VxJsClass::fail(call.cx, "uknown type");
                                         }
                                         physics->setType(type);
                                         return true;
                                     });
}

bool type(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
                        [](VxJsCall& call, Physics* physics) { return setText(call.cx, call.args, physics->type()); });
}

bool isPhysics(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Natives::get calls the member and converts its result itself, so no body is needed here.
    return Natives::get<&Physics::isPhysics>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true));
}

bool setCollisionGroup(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Unlike setType, this has no list of accepted values: the converted argument goes straight to
    // the component.
    return Natives::set<&Physics::setCollisionGroup>(cx, argc, vp,
                                                     VxJsCall::fails(1, "expecting 1 argument - group", true));
}

bool collisionGroup(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
        [](VxJsCall& call, Physics* physics) { return setText(call.cx, call.args, physics->collisionGroup()); });
}

bool disableDeactivation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - boolean", true), [](VxJsCall& call, Physics* physics) {
            // This works on the Bullet body and not through the component. Without a body the call
            // still succeeds, and nothing is stored here for a body that is created later.
            if (btRigidBody* body = physics->rigidBody()) {
                body->setActivationState(VxJsClass::toFlag(call.args, 0) ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            }
            return true;
        });
}

bool predictedPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<VxJsFinite>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - time", true),
                                    [](VxJsCall& call, Physics* physics, VxJsFinite time) {
                                        // The origin is also the answer when there is no body, so
                                        // a script cannot tell that case from a body predicted to
                                        // be at 0, 0, 0.
                                        btVector3 origin(0.0f, 0.0f, 0.0f);
                                        if (btRigidBody* body = physics->rigidBody()) {
                                            btTransform predicted;
                                            // Bullet carries the current transform forward by the
                                            // current velocities into `predicted` and leaves the
                                            // body where it is. Forces and contacts do not count:
                                            // a body at x = 2 moving at 3 along x gives 3.5 for a
                                            // time of 0.5. Only the position is used; the
                                            // predicted rotation is dropped.
                                            body->predictIntegratedTransform(time.value, predicted);
                                            origin = predicted.getOrigin();
                                        }
                                        return setBtVec3(call.cx, call.args, origin);
                                    });
}

bool mass(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
        [](VxJsCall& call, Physics* physics) { return call.giveNumber(static_cast<double>(physics->mass())); });
}

// The report of one touching entity.
JSObject* contactReport(JSContext* cx, VxEntityCc* entity, const std::vector<btManifoldPoint>& points)
{
    // The calls below allocate script objects, and an allocation may run the garbage collector,
    // which can free or move objects. Everything made here is therefore held in a rooted variable
    // until the report refers to it.
    JS::RootedObject report(cx, JS_NewPlainObject(cx));
    JS::RootedValueVector list(cx);
    if (report == nullptr) {
        return nullptr;
    }
    // The sum is kept in double while the points give their impulses one by one: points of 0.5 and
    // 1.5 give a totalImpulse of 2, and an empty list gives 0.
    double total = 0.0;
    for (const btManifoldPoint& point : points) {
        JS::RootedObject item(cx, JS_NewPlainObject(cx));
        // Both the position and the normal are in world space and belong to the second body of
        // Bullet's contact pair.
        const btVector3& at = point.getPositionWorldOnB();
        const btVector3& normal = point.m_normalWorldOnB;
        JS::RootedValue impulse(cx, JS::NumberValue(static_cast<double>(point.getAppliedImpulse())));
        JS::RootedValue position(cx, JS::ObjectOrNullValue(vec3ToJs(cx, engine::Vec3(at.x(), at.y(), at.z()))));
        JS::RootedValue direction(
            cx, JS::ObjectOrNullValue(vec3ToJs(cx, engine::Vec3(normal.x(), normal.y(), normal.z()))));
        // Scripts can list these properties and write to them, but cannot delete them, since they
        // are permanent without being read-only.
        constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
        if (item == nullptr || !JS_DefineProperty(cx, item, "impulse", impulse, kAttrs) ||
            !JS_DefineProperty(cx, item, "position", position, kAttrs) ||
            !JS_DefineProperty(cx, item, "normal", direction, kAttrs) || !list.append(JS::ObjectValue(*item))) {
            // Null means that the call has failed, never that there was no contact; the callers
            // answer it by returning false.
            return nullptr;
        }
        total += static_cast<double>(point.getAppliedImpulse());
    }
    // The values are copied into a new array, so a report does not change when the contacts do.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, list));
    JS::RootedValue twin(cx, twinValue(entity));
    JS::RootedValue points_(cx, JS::ObjectOrNullValue(array));
    JS::RootedValue sum(cx, JS::NumberValue(total));
    constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (array == nullptr || !JS_DefineProperty(cx, report, "entity", twin, kAttrs) ||
        !JS_DefineProperty(cx, report, "collisionPoints", points_, kAttrs) ||
        !JS_DefineProperty(cx, report, "totalImpulse", sum, kAttrs)) {
        return nullptr;
    }
    return report;
}

// Argument 1 as an entity; a gone twin reports "null reference".
bool readTouchingEntity(JSContext* cx, const JS::CallArgs& args, VxEntityCc** entity)
{
    // There are two ways to fail. An argument of the wrong kind is refused by toNative itself,
    // while a twin whose entity is gone passes it with a null entity and is refused on the next
    // line.
    if (!VxJsClass::toNative<VxEntityCc>(cx, args, 0, "an Entity", entity)) {
        return false;
    }
    return *entity != nullptr || VxJsClass::fail(cx, "null reference");
}

// With an entity this gives its report, or null when the two do not touch. Without arguments it
// gives an array with a report for each touching entity, empty when there is none.
bool collisionData(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Physics* physics = enter(cx, args, args.length() <= 1, "expecting 0 or 1 arguments - entity[optional]");
    if (physics == nullptr) {
        return false;
    }
    // The number of arguments decides, not their value: collisionData(undefined) comes in here and
    // does not ask for the whole list.
    if (args.length() == 1) {
        VxEntityCc* entity = nullptr;
        if (!readTouchingEntity(cx, args, &entity)) {
            return false;
        }
        // Null is set first as the answer for an entity that is not in the list, and the loop
        // replaces it on a match.
        args.rval().setNull();
        for (const auto& [touching, points] : physics->touching()) {
            // Entities are compared by address, so two entities with equal contents are still
            // different.
            if (touching == entity) {
                JSObject* report = contactReport(cx, touching, points);
                if (report == nullptr) {
                    return false;
                }
                args.rval().setObject(*report);
                break;
            }
        }
        return true;
    }
    JS::RootedValueVector reports(cx);
    for (const auto& [touching, points] : physics->touching()) {
        JSObject* report = contactReport(cx, touching, points);
        // The report pointer is not rooted, so it goes into the rooted vector at once, before the
        // allocations of the next report could free or move the object.
        if (report == nullptr || !reports.append(JS::ObjectValue(*report))) {
            return false;
        }
    }
    return giveObject(args, JS::NewArrayObject(cx, reports));
}

bool hasCollision(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Physics* physics = enter(cx, args, args.length() == 1, "expecting 1 arguments - entity");
    VxEntityCc* entity = nullptr;
    // The component is tested first, so no argument is read once `this` has already failed.
    if (physics == nullptr || !readTouchingEntity(cx, args, &entity)) {
        return false;
    }
    bool found = false;
    for (const auto& entry : physics->touching()) {
        // Once true, `found` stays true. Only the addresses are compared and no report is built,
        // which makes this cheaper than collisionData for a yes or no.
        found = found || entry.first == entity;
    }
    args.rval().setBoolean(found);
    return true;
}

// Wraps vectorSetter in a function with the signature JS_FN needs and a fixed message. NAME is the
// function in this namespace, MEMBER the component's method; they differ for gravity, where
// setBodyGravity calls setGravity.
#define VX_VECTOR_SETTER(NAME, MEMBER, MESSAGE)                                                                        \
    bool NAME(JSContext* cx, unsigned argc, JS::Value* vp)                                                             \
    {                                                                                                                  \
        return vectorSetter<&Physics::MEMBER>(cx, argc, vp, MESSAGE);                                                  \
    }
VX_VECTOR_SETTER(setLinearVelocity, setLinearVelocity, "expecting 3 arguments - x,y,z velocity")
VX_VECTOR_SETTER(setAngularVelocity, setAngularVelocity, "expecting 3 arguments - x,y,z velocity")
VX_VECTOR_SETTER(setLinearFactor, setLinearFactor, "expecting 3 argument - x,y,z")
VX_VECTOR_SETTER(setAngularFactor, setAngularFactor, "expecting 3 argument - x,y,z")
VX_VECTOR_SETTER(setBodyGravity, setGravity, "expecting 3 argument - x,y,z")
#undef VX_VECTOR_SETTER

bool setRestitution(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return numberSetter<&Physics::setRestitution>(cx, argc, vp, "expecting 1 argument - restitution");
}

bool setFriction(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return numberSetter<&Physics::setFriction>(cx, argc, vp, "expecting 1 argument - friction");
}

bool setMass(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return numberSetter<&Physics::setMass>(cx, argc, vp, "expecting 1 arguments - mass");
}

// For functions on the class only; contactReport has constants of the same name for its data
// properties.
constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in an entry is only the `length` that scripts see on the function. The natives check
// the real count themselves, so collisionData can show 0 and still take an entity. Template names
// with commas stand in parentheses, since the macro would otherwise split them into several
// arguments, and JS_FS_END marks where the engine stops reading.
const JSFunctionSpec kFunctions[] = {
    JS_FN("setActive", flagSetter<&Physics::setEnabled>, 1, kAttrs),
    JS_FN("setDynamic", flagSetter<&Physics::setEnabled>, 1, kAttrs),
    JS_FN("setType", setType, 1, kAttrs),
    JS_FN("setCreated", flagSetter<&Physics::setCreated>, 1, kAttrs),
    JS_FN("type", type, 0, kAttrs),
    JS_FN("setPhysics", flagSetter<&Physics::setPhysics>, 1, kAttrs),
    JS_FN("isPhysics", isPhysics, 0, kAttrs),
    JS_FN("setCollisionGroup", setCollisionGroup, 1, kAttrs),
    JS_FN("collisionGroup", collisionGroup, 0, kAttrs),
    JS_FN("activateBody", action<&Physics::activateBody>, 0, kAttrs),
    JS_FN("setLinearVelocity", setLinearVelocity, 3, kAttrs),
    JS_FN("linearVelocity", vectorGetter<&Physics::linearVelocity>, 0, kAttrs),
    JS_FN("setAngularVelocity", setAngularVelocity, 3, kAttrs),
    JS_FN("angularVelocity", vectorGetter<&Physics::angularVelocity>, 0, kAttrs),
    JS_FN("rebuildShape", action<&Physics::rebuildShape>, 0, kAttrs),
    JS_FN("disableDeactivation", disableDeactivation, 1, kAttrs),
    JS_FN("predictedPosition", predictedPosition, 1, kAttrs),
    JS_FN("setLinearFactor", setLinearFactor, 3, kAttrs),
    JS_FN("linearFactor", vectorGetter<&Physics::linearFactor>, 0, kAttrs),
    JS_FN("setAngularFactor", setAngularFactor, 3, kAttrs),
    JS_FN("angularFactor", vectorGetter<&Physics::linearFactor>, 0, kAttrs),
    JS_FN("setRestitution", setRestitution, 1, kAttrs),
    JS_FN("restitution", numberGetter<&Physics::restitution>, 0, kAttrs),
    JS_FN("setGravity", setBodyGravity, 3, kAttrs),
    JS_FN("setFriction", setFriction, 1, kAttrs),
    JS_FN("friction", numberGetter<&Physics::friction>, 0, kAttrs),
    JS_FN("gravity", vectorGetter<&Physics::gravity>, 0, kAttrs),
    JS_FN("setShapeType", (vxjsshape::setShapeType<Physics, &VxJsComponentPhysics3D::jsClass>), 1, kAttrs),
    JS_FN("shapeType", (vxjsshape::shapeType<Physics, &VxJsComponentPhysics3D::jsClass>), 0, kAttrs),
    JS_FN("setMesh", (vxjsshape::setMesh<Physics, &VxJsComponentPhysics3D::jsClass>), 1, kAttrs),
    JS_FN("mesh", (vxjsshape::mesh<Physics, &VxJsComponentPhysics3D::jsClass>), 0, kAttrs),
    JS_FN("setMass", setMass, 1, kAttrs),
    JS_FN("mass", mass, 0, kAttrs),
    JS_FN("parentEntity", (vxjsshape::parentEntity<Physics, &VxJsComponentPhysics3D::jsClass>), 0, kAttrs),
    JS_FN("setShapePosition",
          (vxjsshape::setShapePart<Physics, &VxJsComponentPhysics3D::jsClass, ShapePart::kPosition>), 3, kAttrs),
    JS_FN("shapePosition", (vxjsshape::shapePart<Physics, &VxJsComponentPhysics3D::jsClass, ShapePart::kPosition>), 0,
          kAttrs),
    JS_FN("setShapeRotation",
          (vxjsshape::setShapePart<Physics, &VxJsComponentPhysics3D::jsClass, ShapePart::kRotation>), 3, kAttrs),
    JS_FN("shapeRotation", (vxjsshape::shapePart<Physics, &VxJsComponentPhysics3D::jsClass, ShapePart::kRotation>), 0,
          kAttrs),
    JS_FN("setShapeScale", (vxjsshape::setShapePart<Physics, &VxJsComponentPhysics3D::jsClass, ShapePart::kScale>), 3,
          kAttrs),
    JS_FN("shapeScale", (vxjsshape::shapePart<Physics, &VxJsComponentPhysics3D::jsClass, ShapePart::kScale>), 0,
          kAttrs),
    JS_FN("collisionData", collisionData, 0, kAttrs),
    JS_FN("hasCollision", hasCollision, 1, kAttrs),
    JS_FN("setAffectedAsset", (vxjsshape::setAffectedAsset<Physics, &VxJsComponentPhysics3D::jsClass>), 1, kAttrs),
    JS_FN("affectedAsset", (vxjsshape::affectedAsset<Physics, &VxJsComponentPhysics3D::jsClass>), 0, kAttrs),
    JS_FN("clearVelocities", action<&Physics::clearVelocities>, 0, kAttrs),
    JS_FS_END,
};

} // namespace

// Uses the same kClass object that the natives compare `this` with; a second JSClass of the same
// name would not match it. False means that the class could not be declared.
bool VxJsComponentPhysics3D::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
