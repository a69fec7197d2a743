/*
 * Exposes to scripts the linker entity that joins two asset entities, with its settings, its motor
 * and a lookup of the linkers of an entity. Most natives receive the linker already resolved from
 * `this` through the Natives alias; setEntities and the static entityLinkers go through runStatic
 * because they check their Entity arguments themselves. Type, position and hinge axis are plain
 * fields written directly, while building the joint is a separate step that a script starts with
 * init.
 */
#include "bindings/VxJsLinker.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "engine/math/Vec3.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>
#include <vector>

namespace {

const JSClass kClass = {"Linker", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxEntityLinkerCc, VxEntityCc>(&kClass);

const char* const kExpectingZero = "expecting 0 arguments";

// The natives of the linker behind `this`: another count reports the
// message and fails, a linker gone "null reference".
using Natives = VxJsCall::Of<VxEntityLinkerCc, &kClass>;

// Shared by the getters and actions, all of which take no arguments.
const VxJsCall::Entry kNoArguments = VxJsCall::fails(0, kExpectingZero);

// A value of the linker, given by `give`.
template <typename Give>
bool getter(JSContext* cx, unsigned argc, JS::Value* vp, Give give)
{
    // `give` is captured by reference, which holds because run uses the lambda before this
    // function returns.
    return Natives::run(cx, argc, vp, kNoArguments,
                        [&give](VxJsCall& call, VxEntityLinkerCc* linker) { return give(call, *linker); });
}

// position and hingeAxis: the vector of the field.
template <btVector3 VxEntityLinkerCc::*field>
bool vectorGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](VxJsCall& call, VxEntityLinkerCc& linker) {
        // The components are copied one by one between the physics and engine vector types, with
        // no change of unit. setVector mirrors this, so a script reads back what it set, within
        // float precision.
        const btVector3& vector = linker.*field;
        return call.giveVec3(engine::Vec3(vector.x(), vector.y(), vector.z()));
    });
}

// entityA and entityB: the twin of the joined entity, or null.
template <VxEntityCc* (VxEntityLinkerCc::*joined)() const>
bool joinedEntity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](VxJsCall& call, VxEntityLinkerCc& linker) {
        // joinedA and joinedB return the base entity type, so the twin is looked up from the
        // entity and not assumed to be of one class.
        return call.giveValue(twinValue((linker.*joined)()));
    });
}

// remove and init: the linker's action, no result.
template <auto act>
bool action(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](VxJsCall&, VxEntityLinkerCc& linker) {
        (linker.*act)();
        return true;
    });
}

// The shared form: true once the linker is gone, never "null reference".
bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Does not go through Natives, which would fail with \"null reference\" for a linker that is
    // gone instead of answering true.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return VxJsClass::isRemoved(cx, args, &kClass);
}

bool type(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](VxJsCall& call, VxEntityLinkerCc& linker) { return call.giveText(linker.type); });
}

bool setType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<std::string>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - type"),
                                     [](VxJsCall&, VxEntityLinkerCc* linker, const std::string& text) {
                                         // Stores the text unchecked, so an unknown type is not
                                         // reported at this point.
                                         linker->type = text;
                                         return true;
                                     });
}

// setPosition and setHingeAxis: the vector read from the argument.
template <btVector3 VxEntityLinkerCc::*field>
bool setVector(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, message), [](VxJsCall& call, VxEntityLinkerCc* linker) {
        engine::Vec3 vector;
        // The vector is filled completely before the field is touched, so a failed conversion
        // leaves the old value in place.
        if (!jsValueToVec3OrZero(call.cx, call.args[0], &vector)) {
            return false;
        }
        linker->*field = btVector3(vector.x, vector.y, vector.z);
        return true;
    });
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setVector<&VxEntityLinkerCc::position>(cx, argc, vp, "expecting 1 argument - pos");
}

bool setHingeAxis(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setVector<&VxEntityLinkerCc::hingeAxis>(cx, argc, vp, "expecting 1 argument - axis");
}

// The entity of an argument that must be an Entity object ("argument N is
// not an Entity" otherwise); null (nothing reported) for one whose entity
// is gone.
bool toEntity(JSContext* cx, const JS::CallArgs& args, unsigned index, VxEntityAssetCc** out)
{
    void* native = nullptr;
    // Success does not mean that there is an entity: the pointer may still be null when the entity
    // is gone, and each caller has to test for that.
    if (!VxJsClass::toInstance(cx, args, index, {VxJsClass::classOf<VxEntityAssetCc>()}, "an Entity", &native)) {
        return false;
    }
    *out = static_cast<VxEntityAssetCc*>(native);
    return true;
}

bool setEntities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(
        cx, argc, vp, VxJsCall::fails(2, "expecting 2 argument - entityA, entityB"), [](VxJsCall& call) {
            // Tested first so that a script null gets this message and not the \"not an Entity\"
            // one of toEntity. An undefined argument is not null and goes on to toEntity.
            if (call.args[0].isNull() || call.args[1].isNull()) {
                return VxJsClass::fail(call.cx, "one of argument is null");
            }
            VxEntityAssetCc* entities[2] = {nullptr, nullptr};
            if (!toEntity(call.cx, call.args, 0, &entities[0]) || !toEntity(call.cx, call.args, 1, &entities[1])) {
                return false;
            }
            // `this` is resolved only after the arguments, so when both are wrong the argument's
            // error is the one reported.
            auto* linker = VxJsClass::nativeThis<VxEntityLinkerCc>(call.cx, call.args, &kClass);
            if (linker == nullptr) {
                return false;
            }
            // Catches Entity objects whose entity is gone, which toEntity lets through without an
            // error. Past this point both pointers are set.
            if (entities[0] == nullptr || entities[1] == nullptr) {
                return VxJsClass::fail(call.cx, "null reference");
            }
            linker->setEntities(entities[0], entities[1]);
            // The result slot holds the callee on entry; this makes the call give undefined.
            call.args.rval().setUndefined();
            return true;
        });
}

template <typename V, V (VxEntityLinkerCc::*get)() const>
bool motorGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The getter is a template argument, and V must be spelled out before it because its signature
    // depends on V.
    return Natives::get<get>(cx, argc, vp, kNoArguments);
}

// Any number but 0 turns the motor on.
bool enableMotor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<double>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - bool"),
                                [](VxJsCall&, VxEntityLinkerCc* linker, double value) {
                                    // The comparison makes the flag: 0 and -0 turn the motor off,
                                    // while 1, -2, 0.5 and NaN turn it on.
                                    linker->enableMotor(value != 0.0);
                                    return true;
                                });
}

bool setMotorVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxEntityLinkerCc::setMotorVelocity>(cx, argc, vp,
                                                             VxJsCall::fails(1, "expecting 1 argument - float"));
}

bool setMaxMotorImpulse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxEntityLinkerCc::setMaxMotorImpulse>(cx, argc, vp,
                                                               VxJsCall::fails(1, "expecting 1 arguments - float"));
}

bool entityLinkers(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - entity"), [](VxJsCall& call) {
        VxEntityAssetCc* entity = nullptr;
        if (!toEntity(call.cx, call.args, 0, &entity)) {
            return false;
        }
        // A dead entity is an error here, not an empty list, so scripts can tell it from an entity
        // without linkers.
        if (entity == nullptr) {
            return VxJsClass::fail(call.cx, "null reference");
        }
        const std::vector<VxEntityLinkerCc*> linkers = VxEntityLinkerCc::linkersOf(entity);
        // The array is created at its final length and rooted, since storing elements may trigger
        // a garbage collection that moves or frees unrooted objects. Without linkers the script
        // gets an empty array, not null.
        JS::RootedObject array(call.cx, JS::NewArrayObject(call.cx, linkers.size()));
        if (!array) {
            return false;
        }
        // One rooted value serves every turn of the loop and keeps the current twin visible to the
        // collector until it is stored in the array.
        JS::RootedValue twin(call.cx);
        for (size_t i = 0; i < linkers.size(); ++i) {
            twin = twinValue(linkers[i]);
            // On failure the partly filled array is abandoned and the result is never set to it.
            if (!JS_SetElement(call.cx, array, static_cast<uint32_t>(i), twin)) {
                return false;
            }
        }
        call.args.rval().setObject(*array);
        return true;
    });
}

// The motorGetter entries stand in parentheses because the macro would otherwise split them at the
// comma between their template arguments. The script name init maps to buildJoint.
const JSFunctionSpec kFunctions[] = {
    JS_FN("remove", action<&VxEntityLinkerCc::remove>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("isRemoved", isRemoved, 0, VxJsClass::kFunctionAttributes),
    JS_FN("type", type, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setType", setType, 1, VxJsClass::kFunctionAttributes),
    JS_FN("position", vectorGetter<&VxEntityLinkerCc::position>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setPosition", setPosition, 1, VxJsClass::kFunctionAttributes),
    JS_FN("hingeAxis", vectorGetter<&VxEntityLinkerCc::hingeAxis>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setHingeAxis", setHingeAxis, 1, VxJsClass::kFunctionAttributes),
    JS_FN("entityA", joinedEntity<&VxEntityLinkerCc::joinedA>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("entityB", joinedEntity<&VxEntityLinkerCc::joinedB>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setEntities", setEntities, 2, VxJsClass::kFunctionAttributes),
    JS_FN("init", action<&VxEntityLinkerCc::buildJoint>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("isMotorEnabled", (motorGetter<bool, &VxEntityLinkerCc::isMotorEnabled>), 0, VxJsClass::kFunctionAttributes),
    JS_FN("enableMotor", enableMotor, 1, VxJsClass::kFunctionAttributes),
    JS_FN("motorVelocity", (motorGetter<float, &VxEntityLinkerCc::motorVelocity>), 0, VxJsClass::kFunctionAttributes),
    JS_FN("setMotorVelocity", setMotorVelocity, 1, VxJsClass::kFunctionAttributes),
    JS_FN("maxMotorImpulse", (motorGetter<float, &VxEntityLinkerCc::maxMotorImpulse>), 0,
          VxJsClass::kFunctionAttributes),
    JS_FN("setMaxMotorImpulse", setMaxMotorImpulse, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

// Kept apart from the table above because this function belongs to the class object: it takes the
// entity as its argument and needs no linker.
const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("entityLinkers", entityLinkers, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsLinker::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, kFunctions, nullptr, kStaticFunctions) !=
           nullptr;
}
