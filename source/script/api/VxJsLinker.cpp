/*
 * Exposes a scene's linker entity to scripts as the class "Linker". Most natives go through
 * Natives, which checks the count and resolves `this` before a small lambda works on the linker;
 * setEntities and entityLinkers use runStatic and do their own checks. The setters for the kind,
 * anchor and axis only store values, and the script's init then asks the linker to build the joint
 * from them. Results that are scene objects go back through twinValue, and vectors go back as
 * copies.
 */
#include "script/api/VxJsLinker.h"

#include "engine/math/Vec3.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "script/api/VxJsCall.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsConversions.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>
#include <vector>

namespace {

// The one reserved slot is for the native object. There are no class ops and so no finalizer:
// collecting the script object runs no native code and does not free the linker.
const JSClass kClass = {"Linker", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Exists for its initializer, which ties the native types to this class while the program's static
// objects are set up, before init declares the class. The value itself is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxEntityLinkerCc, VxEntityCc>(&kClass);

const char* const kExpectingZero = "expecting 0 arguments";

// The natives of the linker behind `this`: another count reports the
// message and fails, a linker gone "null reference".
using Natives = VxJsCall::Of<VxEntityLinkerCc, &kClass>;

// A value of the linker, set as the result by `give`.
template <typename Give>
bool getter(JSContext* cx, unsigned argc, JS::Value* vp, Give give)
{
    // Capturing `give` by reference holds only if the lambda is called before run returns; a call
    // kept for later would find `give` gone.
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, kExpectingZero),
        [&give](VxJsCall& call, VxEntityLinkerCc* linker) { return give(call.cx, call.args, *linker); });
}

bool giveNumber(const JS::CallArgs& args, float value)
{
    // Widening keeps the exact float, so 0.1f reaches the script as 0.10000000149011612. A whole
    // value such as 2.0f is stored as an integer, which scripts cannot tell apart.
    args.rval().setNumber(static_cast<double>(value));
    return true;
}

bool giveBtVector(JSContext* cx, const JS::CallArgs& args, const btVector3& vector)
{
    // The result is built from a temporary, so a script that changes x on the returned object does
    // not move the linker; it has to call setPosition or setHingeAxis.
    return giveVec3(cx, args, engine::Vec3(vector.x(), vector.y(), vector.z()));
}

bool remove(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        // The linker is not touched after this call, since it may no longer be usable once
        // removed.
        linker.remove();
        args.rval().setUndefined();
        return true;
    });
}

// The shared form: true once the linker is gone, never "null reference".
bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return VxJsClass::isRemoved(cx, args, &kClass);
}

bool type(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext* cx, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        JSString* text = VxJsClass::textToString(cx, linker.type);
        // Making the string can fail, and a null string must not be stored as the result; false
        // passes the failure to the engine.
        if (text == nullptr) {
            return false;
        }
        args.rval().setString(text);
        return true;
    });
}

bool setType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<std::string>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - type"),
                                     [](VxJsCall&, VxEntityLinkerCc* linker, const std::string& text) {
                                         // Any text is accepted and only stored. A joint that is
                                         // already built is not rebuilt here.
                                         linker->type = text;
                                         return true;
                                     });
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext* cx, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        return giveBtVector(cx, args, linker.position);
    });
}

bool hingeAxis(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext* cx, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        return giveBtVector(cx, args, linker.hingeAxis);
    });
}

// setPosition and setHingeAxis: the vector read from the argument.
template <btVector3 VxEntityLinkerCc::*field>
bool setVector(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    // The field is a template argument, so the lambda needs no capture to know which vector it
    // writes. The message is a plain parameter because only the count check uses it.
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, message), [](VxJsCall& call, VxEntityLinkerCc* linker) {
        engine::Vec3 vector;
        // The linker keeps its old vector when the conversion fails, because the field is written
        // only after this check.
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

bool entityA(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        args.rval().set(twinValue(linker.joinedA()));
        return true;
    });
}

bool entityB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        args.rval().set(twinValue(linker.joinedB()));
        return true;
    });
}

// The entity of an argument that must be an Entity object ("argument N is
// not an Entity" otherwise); null (nothing reported) for one whose entity
// is gone.
bool toEntity(JSContext* cx, const JS::CallArgs& args, unsigned index, VxEntityAssetCc** out)
{
    void* native = nullptr;
    // The class check must come first: the cast from void* below checks nothing and relies on the
    // object being of the class tied to VxEntityAssetCc.
    if (!VxJsClass::toInstance(cx, args, index, {VxJsClass::classOf<VxEntityAssetCc>()}, "an Entity", &native)) {
        return false;
    }
    *out = static_cast<VxEntityAssetCc*>(native);
    return true;
}

bool setEntities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // runStatic leaves `this` alone, so the arguments are judged before the linker. With a null
    // argument on a linker that is gone, the script hears about the argument.
    return VxJsCall::runStatic(
        cx, argc, vp, VxJsCall::fails(2, "expecting 2 argument - entityA, entityB"), [](VxJsCall& call) {
            // Only a literal null is caught here; undefined goes on to toEntity and is reported as
            // not an Entity.
            if (call.args[0].isNull() || call.args[1].isNull()) {
                return VxJsClass::fail(call.cx, "one of argument is null");
            }
            VxEntityAssetCc* entities[2] = {nullptr, nullptr};
            if (!toEntity(call.cx, call.args, 0, &entities[0]) || !toEntity(call.cx, call.args, 1, &entities[1])) {
                return false;
            }
            auto* linker = VxJsClass::nativeThis<VxEntityLinkerCc>(call.cx, call.args, &kClass);
            if (linker == nullptr) {
                return false;
            }
            // Both arguments are of the right class by now, so a null means that the entity behind
            // one of them is gone. The linker is changed only when both are alive, never with just
            // one.
            if (entities[0] == nullptr || entities[1] == nullptr) {
                return VxJsClass::fail(call.cx, "null reference");
            }
            linker->setEntities(entities[0], entities[1]);
            call.args.rval().setUndefined();
            return true;
        });
}

// The script function "init", not the class declaration at the end. Scripts get undefined whether
// or not a joint was built, so the result does not tell them.
bool init(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        // Nothing until both entities are set.
        linker.buildJoint();
        args.rval().setUndefined();
        return true;
    });
}

bool isMotorEnabled(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        args.rval().setBoolean(linker.isMotorEnabled());
        return true;
    });
}

bool motorVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        return giveNumber(args, linker.motorVelocity());
    });
}

bool maxMotorImpulse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxEntityLinkerCc& linker) {
        return giveNumber(args, linker.maxMotorImpulse());
    });
}

// The motor's setters: one number for the linker.
bool setNumber(JSContext* cx, unsigned argc, JS::Value* vp, const char* message,
               void (*apply)(VxEntityLinkerCc&, double))
{
    // `apply` is a plain function pointer, so the lambdas handed in by the three setters below
    // cannot capture anything.
    return Natives::run<double>(cx, argc, vp, VxJsCall::fails(1, message),
                                [apply](VxJsCall&, VxEntityLinkerCc* linker, double value) {
                                    apply(*linker, value);
                                    return true;
                                });
}

bool enableMotor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The flag is read as a number: 0 turns the motor off and any other value turns it on, as
    // would NaN, which compares unequal to 0.
    return setNumber(cx, argc, vp, "expecting 1 arguments - bool",
                     [](VxEntityLinkerCc& linker, double value) { linker.enableMotor(value != 0.0); });
}

bool setMotorVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The script's double is narrowed to the nearest float, so 0.1 is handed to the linker as
    // 0.1f.
    return setNumber(cx, argc, vp, "expecting 1 argument - float", [](VxEntityLinkerCc& linker, double value) {
        linker.setMotorVelocity(static_cast<float>(value));
    });
}

bool setMaxMotorImpulse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setNumber(cx, argc, vp, "expecting 1 arguments - float", [](VxEntityLinkerCc& linker, double value) {
        linker.setMaxMotorImpulse(static_cast<float>(value));
    });
}

bool entityLinkers(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - entity"), [](VxJsCall& call) {
        VxEntityAssetCc* entity = nullptr;
        if (!toEntity(call.cx, call.args, 0, &entity)) {
            return false;
        }
        if (entity == nullptr) {
            return VxJsClass::fail(call.cx, "null reference");
        }
        // A local copy of the list, so the loop does not depend on the linker's own bookkeeping
        // while script objects are being made. An entity without linkers gives an empty array.
        const std::vector<VxEntityLinkerCc*> linkers = VxEntityLinkerCc::linkersOf(entity);
        // Rooted because the calls in the loop can allocate and so start a collection, which could
        // free or move an array that is held only by a raw pointer.
        JS::RootedObject array(call.cx, JS::NewArrayObject(call.cx, linkers.size()));
        if (!array) {
            return false;
        }
        JS::RootedValue twin(call.cx);
        for (size_t i = 0; i < linkers.size(); ++i) {
            twin = twinValue(linkers[i]);
            if (!JS_SetElement(call.cx, array, static_cast<uint32_t>(i), twin)) {
                return false;
            }
        }
        call.args.rval().setObject(*array);
        return true;
    });
}

const JSFunctionSpec kFunctions[] = {
    JS_FN("remove", remove, 0, VxJsClass::kFunctionAttributes),
    JS_FN("isRemoved", isRemoved, 0, VxJsClass::kFunctionAttributes),
    JS_FN("type", type, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setType", setType, 1, VxJsClass::kFunctionAttributes),
    JS_FN("position", position, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setPosition", setPosition, 1, VxJsClass::kFunctionAttributes),
    JS_FN("hingeAxis", hingeAxis, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setHingeAxis", setHingeAxis, 1, VxJsClass::kFunctionAttributes),
    JS_FN("entityA", entityA, 0, VxJsClass::kFunctionAttributes),
    JS_FN("entityB", entityB, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setEntities", setEntities, 2, VxJsClass::kFunctionAttributes),
    JS_FN("init", init, 0, VxJsClass::kFunctionAttributes),
    JS_FN("isMotorEnabled", isMotorEnabled, 0, VxJsClass::kFunctionAttributes),
    JS_FN("enableMotor", enableMotor, 1, VxJsClass::kFunctionAttributes),
    JS_FN("motorVelocity", motorVelocity, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setMotorVelocity", setMotorVelocity, 1, VxJsClass::kFunctionAttributes),
    JS_FN("maxMotorImpulse", maxMotorImpulse, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setMaxMotorImpulse", setMaxMotorImpulse, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

// These go on the class object itself, so scripts write Linker.entityLinkers(entity) and no linker
// is needed as `this`.
const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("entityLinkers", entityLinkers, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsLinker::init(JSContext* cx, JS::HandleObject global)
{
    // A null from declare means that the class could not be set up; init reports that to its
    // caller as false.
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, kFunctions, nullptr, kStaticFunctions) !=
           nullptr;
}
