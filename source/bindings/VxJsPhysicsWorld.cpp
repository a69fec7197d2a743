/*
 * Lets scripts query a 3D physics world and change its step timing. The queries share enterQuery,
 * which checks the argument count, finds the world behind `this` and reads the arguments and the
 * optional filter; byFilter then picks the matching overload of the world's query. Sphere and
 * segment hits become script objects in giveResult, while checkSphereCollision gives a plain
 * boolean. The time getters and setters are built on getTime and setTime, which reach the world's
 * fields through member pointers.
 */
#include "bindings/VxJsPhysicsWorld.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "components/VxComponent.h"
#include "core/VxLog.h"
#include "engine/math/Vec3.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class VxModelAsset;

namespace {

// One reserved slot and no class operations: without a finalizer here, collecting the script
// object runs no native cleanup of its own.
const JSClass kClass = {"Physics World", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxDiscreteDynamicsWorld>(&kClass);

// The group is passed along only with a mask; queries by asset or entity do not take it. The
// default mask 7 is the bits 1, 2 and 4, so it includes kGround (2) and kSensor (4) but not kEnemy
// (16) or the larger ones.
constexpr std::uint16_t kQueryGroup = 1;
constexpr std::uint16_t kDefaultMask = 7;

// What a query's third argument selects: a collision mask (group 1), an
// asset model or an entity.
struct Filter {
    // Used only while asset and entity are both empty. readFilter fills at most one of the three,
    // and with no third argument this default stays.
    std::uint16_t mask = kDefaultMask;
    std::shared_ptr<VxModel> asset;
    // Not owned, unlike the asset, which the shared pointer keeps alive while the query runs.
    const VxEntityCc* entity = nullptr;
};

// The mask of a filter text; "kGround" is no filter text of the segment
// query.
std::uint16_t maskOf(const std::string& text, bool segment)
{
    // A named kind replaces the default mask and is not added to it: "kEnemy" gives 16 alone, so a
    // body that matches only the bits of 7 is left out.
    static const std::map<std::string, std::uint16_t> kMasks = {
        {"kSensor", 4}, {"kEnemy", 16}, {"kPlatform", 32}, {"kCoin", 64}, {"kCharacter", 128},
    };
    // For a segment query "kGround" falls through to the lookup, is not found there and gives the
    // default 7.
    if (text == "kGround" && !segment) {
        return 2;
    }
    // An unknown text is no error; it acts as if no filter was given.
    auto found = kMasks.find(text);
    return found != kMasks.end() ? found->second : kDefaultMask;
}

// Reads the optional third argument into the filter; reports and fails for
// a value that is no filter or an asset model or entity that is gone.
bool readFilter(JSContext* cx, const JS::CallArgs& args, bool segment, Filter* out)
{
    // Only a missing argument means "no filter". An explicit undefined or null counts as a third
    // argument and ends in "invalid filter" below.
    if (args.length() < 3) {
        return true;
    }
    if (args[2].isString()) {
        std::string text;
        if (!VxJsClass::stringToText(cx, args[2].toString(), &text)) {
            return false;
        }
        out->mask = maskOf(text, segment);
        return true;
    }
    // Null for a value that is no object, so that both class tests below are skipped and the last
    // line reports it.
    JSObject* object = args[2].isObject() ? &args[2].toObject() : nullptr;
    const JSClass* assetClass = VxJsClass::classOf<VxModelAsset>();
    // The class is compared exactly, before the wrapper is read. An empty pointer after a match
    // therefore means a model that is gone, which is told apart from an object of the wrong kind.
    if (object != nullptr && JS::GetClass(object) == assetClass) {
        out->asset = VxJsWrapper::modelOf(object, assetClass);
        return out->asset ? true : VxJsClass::fail(cx, "null reference");
    }
    if (object != nullptr && JS::GetClass(object) == VxJsClass::classOf<VxEntityAssetCc>()) {
        out->entity = VxJsClass::nativeAs<VxEntityAssetCc>(object);
        return out->entity != nullptr ? true : VxJsClass::fail(cx, "null reference");
    }
    return VxJsClass::fail(cx, "invalid filter");
}

// The world behind `this` of a query of two or three arguments, with its
// two vectors or vector and number read and its filter; null (reported)
// otherwise.
VxDiscreteDynamicsWorld* enterQuery(JSContext* cx, const JS::CallArgs& args, const char* message, bool segment,
                                    btVector3* first, btVector3* second, double* radius, Filter* filter)
{
    // The count is checked before `this`, so a call that is wrong in both reports the argument
    // message.
    if (args.length() != 2 && args.length() != 3) {
        VxJsClass::fail(cx, message);
        return nullptr;
    }
    // A null world has already been reported, so the callers just return false.
    auto* world = VxJsClass::nativeThis<VxDiscreteDynamicsWorld>(cx, args, &kClass);
    if (world == nullptr) {
        return nullptr;
    }
    engine::Vec3 vectors[2];
    // Read from left to right, stopping at the first failure. The segment flag decides whether the
    // second argument is a vector or a number; the output of the other form keeps its initial
    // value, which is why callers pass a dummy for it.
    if (!jsValueToVec3OrZero(cx, args[0], &vectors[0]) ||
        (segment ? !jsValueToVec3OrZero(cx, args[1], &vectors[1]) : !VxJsClass::toNumber(cx, args, 1, radius)) ||
        !readFilter(cx, args, segment, filter)) {
        return nullptr;
    }
    *first = btVector3(vectors[0].x, vectors[0].y, vectors[0].z);
    *second = btVector3(vectors[1].x, vectors[1].y, vectors[1].z);
    return world;
}

const char* const kSphereMessage = "expecting 2 arguments. position, radius, filter:optional";

// Defining the property, in place of assigning it, puts it on the object itself and runs no setter
// found on the prototype chain.
bool defineValue(JSContext* cx, JS::HandleObject object, const char* name, JS::HandleValue value)
{
    return JS_DefineProperty(cx, object, name, value, VxJsClass::kFunctionAttributes);
}

// {bodies: [...], sensors: [...]} of the components' twins, or for a
// segment of {object, hitPoint} entries.
bool giveResult(JSContext* cx, const JS::CallArgs& args, const VxCollisionQueryResult& result, bool segment)
{
    // Rooted like the other script values here: the allocations below can start a garbage
    // collection, which may free or move objects that are held only by a bare pointer.
    JS::RootedObject answer(cx, JS_NewPlainObject(cx));
    if (!answer) {
        return false;
    }
    // The names become the property names of the answer. Both lists are present even when empty,
    // so scripts can read their length without a test.
    const std::pair<const char*, const std::vector<VxCollisionQueryHit>*> lists[] = {{"bodies", &result.bodies},
                                                                                     {"sensors", &result.sensors}};
    JS::RootedValue value(cx);
    JS::RootedValue twin(cx);
    // One pass for each list; the order of hits in the world's result is kept as the array index.
    for (const auto& [name, hits] : lists) {
        JS::RootedObject array(cx, JS::NewArrayObject(cx, hits->size()));
        if (!array) {
            return false;
        }
        for (size_t i = 0; i < hits->size(); ++i) {
            const VxCollisionQueryHit& hit = (*hits)[i];
            // Kept apart from `value`, because a segment hit needs the twin inside its entry while
            // `value` becomes the entry itself.
            twin = twinValue(hit.component);
            value = twin;
            if (segment) {
                // When the entry cannot be made, the point stays null as well, so the one test
                // below covers both failures.
                JS::RootedObject entry(cx, JS_NewPlainObject(cx));
                JSObject* point =
                    entry ? vec3ToJs(cx, engine::Vec3(hit.point.x(), hit.point.y(), hit.point.z())) : nullptr;
                if (point == nullptr) {
                    return false;
                }
                // The point is rooted before the properties are defined, as defining them may
                // allocate.
                JS::RootedValue pointValue(cx, JS::ObjectValue(*point));
                if (!defineValue(cx, entry, "object", twin) || !defineValue(cx, entry, "hitPoint", pointValue)) {
                    return false;
                }
                value.setObject(*entry);
            }
            if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), value, VxJsClass::kFunctionAttributes)) {
                return false;
            }
        }
        value.setObject(*array);
        if (!defineValue(cx, answer, name, value)) {
            return false;
        }
    }
    // Set only once both lists are complete, so a failure on the way never leaves a half-filled
    // answer as the result.
    args.rval().setObject(*answer);
    return true;
}

// The world, position, radius and filter of a sphere query; null (reported)
// for a wrong call.
VxDiscreteDynamicsWorld* enterSphere(JSContext* cx, const JS::CallArgs& args, btVector3* position, float* radius,
                                     Filter* filter)
{
    // A sphere has no second vector, but enterQuery writes one in either form.
    btVector3 unused;
    double number = 0.0;
    // The radius is read as a double and narrowed afterwards. On failure the number stays 0 and
    // the null world tells the caller to stop.
    VxDiscreteDynamicsWorld* world = enterQuery(cx, args, kSphereMessage, false, position, &unused, &number, filter);
    *radius = static_cast<float>(number);
    return world;
}

// The answer of the world's query for the filter: by asset, by entity, or
// by the mask.
template <typename Query>
auto byFilter(const Filter& filter, Query query)
{
    // The query is called with one argument for an asset or an entity and with two for a mask, so
    // it has to accept both shapes; the callers pass a lambda with a parameter pack. The three
    // calls must also agree on a result type, since they are branches of one conditional
    // expression.
    return filter.asset ? query(filter.asset) : filter.entity ? query(filter.entity) : query(filter.mask, kQueryGroup);
}

// A sphere query: the world, position, radius and filter read (a wrong call
// reported), then `answer` sets the result.
template <typename Answer>
bool sphereQuery(JSContext* cx, unsigned argc, JS::Value* vp, Answer answer)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    btVector3 position;
    float r = 0.0f;
    Filter filter;
    VxDiscreteDynamicsWorld* world = enterSphere(cx, args, &position, &r, &filter);
    // The answer runs only with a valid world, so it can take it by reference. The filter lives in
    // this frame and holds the asset until the answer is done.
    return world != nullptr && answer(cx, args, *world, position, r, filter);
}

// Only tells whether something is hit, so no arrays or twins are made.
bool checkSphereCollision(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return sphereQuery(cx, argc, vp,
                       [](JSContext*, const JS::CallArgs& args, VxDiscreteDynamicsWorld& world,
                          const btVector3& position, float r, const Filter& filter) {
                           args.rval().setBoolean(byFilter(filter, [&](auto... target) {
                               return world.checkSphereCollision(position, r, target...);
                           }));
                           return true;
                       });
}

// Its entries are the twins themselves; a sphere query has no hit points to give.
bool getSphereCollisions(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return sphereQuery(
        cx, argc, vp,
        [](JSContext* cx, const JS::CallArgs& args, VxDiscreteDynamicsWorld& world, const btVector3& position, float r,
           const Filter& filter) {
            return giveResult(
                cx, args,
                byFilter(filter, [&](auto... target) { return world.sphereCollisions(position, r, target...); }),
                false);
        });
}

// Tests the segment between the two points. Each hit is an object with the twin under "object" and
// the place of the hit under "hitPoint".
bool rayTest(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    btVector3 from;
    btVector3 to;
    double unused = 0.0;
    Filter filter;
    VxDiscreteDynamicsWorld* world =
        enterQuery(cx, args, "expecting 3 arguments. from, to, filter:optional", true, &from, &to, &unused, &filter);
    if (world == nullptr) {
        return false;
    }
    return giveResult(cx, args, byFilter(filter, [&](auto... target) { return world->rayTest(from, to, target...); }),
                      true);
}

// The three time values: a getter of one, a setter of the listed ones.
template <float VxDiscreteDynamicsWorld::*value>
bool getTime(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The field is a template argument, so each instantiation is a plain function that fits the
    // function table and the lambda needs no capture.
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call) {
        auto* world = VxJsClass::nativeThis<VxDiscreteDynamicsWorld>(call.cx, call.args, &kClass);
        if (world == nullptr) {
            return false;
        }
        return call.giveNumber(static_cast<double>(world->*value));
    });
}

// The first listed field decides which range applies, and all listed fields get the same number. A
// list must therefore not be empty, nor mix subSteps with a time field.
bool setTime(JSContext* cx, unsigned argc, JS::Value* vp, const char* message,
             std::initializer_list<float VxDiscreteDynamicsWorld::*> values)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) {
        return VxJsClass::fail(cx, message);
    }
    auto* world = VxJsClass::nativeThis<VxDiscreteDynamicsWorld>(cx, args, &kClass);
    float number = 0.0f;
    // The argument is read only when there is a world; either failure has set its error already.
    if (world == nullptr || !VxJsClass::toFloat(cx, args, 0, &number)) {
        return false;
    }
    // A count of sub-steps or a time factor Bullet cannot use is refused;
    // the old values stay.
    const bool steps = *values.begin() == &VxDiscreteDynamicsWorld::subSteps;
    // Both ends of the sub-step range are allowed, 0 included. NaN fails both comparisons and is
    // refused.
    const bool usable = steps ? number >= 0.0f && number <= static_cast<float>(VxPhysicsGuard3D::kMaxSubSteps)
                              : VxPhysicsGuard3D::usableTimeWarp(number);
    // A refusal is only logged: the call succeeds with undefined and the script runs on. A script
    // that must know whether its value was taken has to read it back.
    if (!usable) {
        log("[Physics World] %s %g refused: %s", steps ? "sub-steps" : "time factor", static_cast<double>(number),
            steps ? "a step takes 0 to 20 sub-steps" : "a time factor lies between 0.1 and 10");
        args.rval().setUndefined();
        return true;
    }
    // After setTimeWarp(2) both timeWarp() and timeStep() read 2, because the two fields are
    // written together.
    for (float VxDiscreteDynamicsWorld::*value : values) {
        world->*value = number;
    }
    args.rval().setUndefined();
    return true;
}

// The time warp and the time step are set together, whichever is named.
bool setTimeWarp(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setTime(cx, argc, vp, "expecting 1 argument - timeWarp",
                   {&VxDiscreteDynamicsWorld::timeWarp, &VxDiscreteDynamicsWorld::timeStep});
}

// The only setter with a single field, and the one that is checked against the sub-step range.
bool setSubSteps(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setTime(cx, argc, vp, "expecting 1 argument - steps", {&VxDiscreteDynamicsWorld::subSteps});
}

bool setTimeStep(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setTime(cx, argc, vp, "expecting 1 argument - timeStep",
                   {&VxDiscreteDynamicsWorld::timeStep, &VxDiscreteDynamicsWorld::timeWarp});
}

// The numbers are the functions' length as scripts see it. The queries show 2 since their filter
// is optional; the natives do the actual counting.
const JSFunctionSpec kFunctions[] = {
    JS_FN("checkSphereCollision", checkSphereCollision, 2, VxJsClass::kFunctionAttributes),
    JS_FN("getSphereCollisions", getSphereCollisions, 2, VxJsClass::kFunctionAttributes),
    JS_FN("rayTest", rayTest, 2, VxJsClass::kFunctionAttributes),
    JS_FN("timeWarp", getTime<&VxDiscreteDynamicsWorld::timeWarp>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setTimeWarp", setTimeWarp, 1, VxJsClass::kFunctionAttributes),
    JS_FN("subSteps", getTime<&VxDiscreteDynamicsWorld::subSteps>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setSubSteps", setSubSteps, 1, VxJsClass::kFunctionAttributes),
    JS_FN("timeStep", getTime<&VxDiscreteDynamicsWorld::timeStep>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setTimeStep", setTimeStep, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

// No constructor is handed over, only the class and its functions.
bool VxJsPhysicsWorld::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
