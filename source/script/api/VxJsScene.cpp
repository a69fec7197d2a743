/*
 * Exposes a 3D scene to scripts as the class "Scene": finding, creating and cloning entities,
 * camera, levels, physics, ray tests and scores. A native either runs through Natives, which
 * checks the count, resolves `this` and converts the arguments for a lambda, or does these steps
 * by hand with enter, enterQuiet or self. Entities go back to scripts as their twins. The score
 * natives work on records looked up by scene name: changers update the scene's record and the
 * global one together, while getters read one of them.
 */
#include "script/api/VxJsScene.h"

#include "engine/base/Color4F.h"
#include "models/screens/VxModelScene.h"
#include "player/services/VxScoreTable.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/path/VxScenePath.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "script/api/VxJsCall.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsConversions.h"
#include "script/api/VxJsEntity.h"
#include "script/api/VxJsModelWrapper.h"
#include "script/api/VxJsWrapper.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

const JSClass kClass = {"Scene", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Exists for its initializer, which ties VxScreenScene3D to this class while the program's static
// objects are set up.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxScreenScene3D>(&kClass);

// On null the callers return false at once and add no message of their own.
VxScreenScene3D* self(JSContext* cx, const JS::CallArgs& args)
{
    return VxJsClass::nativeThis<VxScreenScene3D>(cx, args, &kClass);
}

using Natives = VxJsCall::Of<VxScreenScene3D, &kClass>;

// The start of a native: the scene behind `this`, the count checked first.
// With a wrong count the message is raised as an error (`failOnCount`) or a
// warning; false ends the native with `*result` as its outcome.
bool enter(JSContext* cx, const JS::CallArgs& args, bool countOk, const char* message, bool failOnCount,
           VxScreenScene3D** scene, bool* result)
{
    // The count is judged before `this`, so a wrong count on a wrong object is answered with the
    // count message. The caller must return `*result` unchanged, since it says whether the script
    // goes on or sees an error.
    if (!countOk) {
        *result = failOnCount ? VxJsClass::fail(cx, message) : VxJsClass::warn(cx, args, message);
        return false;
    }
    *scene = self(cx, args);
    *result = *scene != nullptr;
    // On entry the result slot holds the called function; without this, a native that sets no
    // result would return that function to the script.
    args.rval().setUndefined();
    return *scene != nullptr;
}

// The entry for a native without a message: any other count returns without
// a result.
bool enterQuiet(JSContext* cx, const JS::CallArgs& args, unsigned count, VxScreenScene3D** scene, bool* result)
{
    // Set before the count check, so that a call with the wrong count gives undefined rather than
    // the function held in the slot.
    args.rval().setUndefined();
    if (args.length() != count) {
        *result = true;
        return false;
    }
    *scene = self(cx, args);
    *result = *scene != nullptr;
    return *scene != nullptr;
}

bool setArray(JSContext* cx, const JS::CallArgs& args, const std::vector<JS::Value>& values)
{
    // Creating the array can start a collection, so the elements are copied into a vector that the
    // collector knows. An empty list gives an empty array, not null.
    JS::RootedValueVector elements(cx);
    for (const JS::Value& value : values) {
        if (!elements.append(value)) {
            return false;
        }
    }
    JSObject* array = JS::NewArrayObject(cx, elements);
    if (array == nullptr) {
        return false;
    }
    args.rval().setObject(*array);
    return true;
}

// The scene's entities of that name that scripts find by it: linkers are left out.
std::vector<VxEntityCc*> foundEntities(const VxScreenScene3D& scene, const std::string& name)
{
    std::vector<VxEntityCc*> found = scene.findEntities(name);
    // remove_if keeps the order of the entities that stay, and findFirst relies on that: for a
    // linker, A and B of the same name it returns A.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](VxEntityCc* entity) { return dynamic_cast<VxEntityLinkerCc*>(entity) != nullptr; }),
                found.end());
    return found;
}

bool find(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScreenScene3D* scene = nullptr;
    bool result = true;
    // A wrong count is only a warning here, so the script carries on.
    if (!enter(cx, args, args.length() == 1, "Expecting 1 argument - string name", false, &scene, &result)) {
        return result;
    }
    std::string name;
    if (!VxJsClass::toText(cx, args, 0, &name)) {
        return false;
    }
    std::vector<JS::Value> found;
    for (VxEntityCc* entity : foundEntities(*scene, name)) {
        found.push_back(twinValue(entity));
    }
    return setArray(cx, args, found);
}

bool findFirst(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScreenScene3D* scene = nullptr;
    bool result = true;
    if (!enter(cx, args, args.length() == 1, "Expecting 1 argument - string name", false, &scene, &result)) {
        return result;
    }
    std::string name;
    if (!VxJsClass::toText(cx, args, 0, &name)) {
        return false;
    }
    const std::vector<VxEntityCc*> found = foundEntities(*scene, name);
    // No match gives null, whereas find gives an empty array, so scripts have to test the two
    // results differently.
    args.rval().set(found.empty() ? JS::NullValue() : twinValue(found.front()));
    return true;
}

bool characters(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // A call with any argument is dropped by the quiet entry without a message.
    return Natives::run(cx, argc, vp, VxJsCall::quiet(0), [](VxJsCall& call, VxScreenScene3D* scene) {
        std::vector<JS::Value> found;
        for (VxEntityCc* entity : scene->characters()) {
            found.push_back(twinValue(entity));
        }
        return setArray(call.cx, call.args, found);
    });
}

bool setSpeed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - Speed"),
                               [](VxJsCall&, VxScreenScene3D* scene, float speed) {
                                   scene->setSpeed(speed);
                                   return true;
                               });
}

bool speed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 argument"),
                        [](VxJsCall& call, VxScreenScene3D* scene) { return call.giveNumber(scene->speed()); });
}

// The optional parent at `index`: null when absent (the scene); false after
// reporting a wrong kind or "null reference" for a gone twin.
bool readParent(JSContext* cx, const JS::CallArgs& args, unsigned index, engine::Node** parent)
{
    *parent = nullptr;
    // Leaving the argument out, passing null and passing undefined all mean the same, so
    // create("a", null) equals create("a").
    if (args.length() <= index || args[index].isNullOrUndefined()) {
        return true;
    }
    VxEntityCc* entity = nullptr;
    if (!VxJsEntity::toEntity(cx, args, index, &entity)) {
        return false;
    }
    // The argument was an entity object, but its native entity is gone. This must not be mistaken
    // for a missing parent, or the new entity would land directly in the scene.
    if (entity == nullptr) {
        return VxJsClass::fail(cx, "null reference");
    }
    *parent = entity;
    return true;
}

bool clone(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScreenScene3D* scene = nullptr;
    bool result = true;
    if (!enter(cx, args, args.length() == 1 || args.length() == 2,
               "expecting 1 or 2 arguments - entity and optional parent", false, &scene, &result)) {
        return result;
    }
    VxEntityCc* entity = nullptr;
    if (!VxJsEntity::toEntity(cx, args, 0, &entity)) {
        return false;
    }
    // An entity that is gone ends the call through failSilently, unlike a parent that is gone,
    // which gives "null reference".
    if (entity == nullptr) {
        return VxJsClass::failSilently(cx);
    }
    engine::Node* parent = nullptr;
    // Read after the entity, so a bad first argument is the one reported when both are wrong.
    if (!readParent(cx, args, 1, &parent)) {
        return false;
    }
    args.rval().set(twinValue(scene->clone(entity, parent)));
    return true;
}

// The shared body of create and createGlobal; `global` is only handed on to the scene. The first
// argument is either the name of an asset or an Asset Model object, and each kind has its own call
// on the scene.
bool createIn(JSContext* cx, unsigned argc, JS::Value* vp, bool global)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScreenScene3D* scene = nullptr;
    bool result = true;
    if (!enter(cx, args, args.length() == 1 || args.length() == 2,
               "expecting 1 or 2 arguments - Name of asset that can be created and optional parent", false, &scene,
               &result)) {
        return result;
    }
    engine::Node* parent = nullptr;
    // The parent is read before the asset is looked at, so a bad parent is reported first and
    // nothing has been created by then.
    if (!readParent(cx, args, 1, &parent)) {
        return false;
    }
    // Only a real string counts as a name. A number is not converted: create(5) goes on to the
    // checks below and is reported as not an Asset Model.
    if (args[0].isString()) {
        std::string name;
        if (!VxJsClass::toText(cx, args, 0, &name)) {
            return false;
        }
        args.rval().set(twinValue(scene->createEntity(name, parent, global)));
        return true;
    }
    if (args[0].isNullOrUndefined()) {
        return VxJsClass::fail(cx, "asset cannot be null");
    }
    const JSClass* assetClass = VxJsModelWrapper::assetModelClass();
    // The class is compared by address. isObject has to be tested first, because toObject may be
    // called only on a value that holds an object.
    if (!args[0].isObject() || JS::GetClass(&args[0].toObject()) != assetClass) {
        return VxJsClass::wrongKind(cx, 0, "an Asset Model");
    }
    std::shared_ptr<VxModel> model = VxJsModelWrapper::modelOf(&args[0].toObject(), assetClass);
    // An object of the right class can still have no model behind it, for example one that was
    // wrapped around null.
    if (!model) {
        return VxJsClass::failSilently(cx);
    }
    // The shared pointer keeps the model alive for the whole call, even if its other owners let go
    // of it meanwhile.
    args.rval().set(twinValue(scene->createEntityFromModel(model, parent, global)));
    return true;
}

bool create(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return createIn(cx, argc, vp, false);
}

bool createGlobal(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return createIn(cx, argc, vp, true);
}

bool createLinker(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScreenScene3D* scene = nullptr;
    bool result = true;
    if (!enter(cx, args, args.length() == 0, "expecting 0 arguments", false, &scene, &result)) {
        return result;
    }
    // The linker is handed out still unjoined by this native; the script sets its entities and
    // calls its init.
    args.rval().set(twinValue(scene->createLinker()));
    return true;
}

bool camera(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScreenScene3D* scene = nullptr;
    bool result = true;
    if (!enterQuiet(cx, args, 0, &scene, &result)) {
        return result;
    }
    args.rval().set(twinValue(scene->camera()));
    return true;
}

bool physicsWorld(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is not checked here, so extra arguments are ignored.
    VxScreenScene3D* scene = self(cx, args);
    if (scene == nullptr) {
        return false;
    }
    args.rval().set(twinValue(scene->physicsWorld()));
    return true;
}

bool addLevel(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Accepts one or two arguments; any other count only warns.
    const VxJsCall::Entry entry = {
        1, 2, "expecting 1 argument - Name of Level Section (optinal second argument for level Schedule)",
        VxJsCall::Count::kWarn};
    return Natives::run<std::string>(
        cx, argc, vp, entry, [](VxJsCall& call, VxScreenScene3D* scene, const std::string& name) {
            // The flag is on when left out.
            scene->addLevel(name, call.args.length() < 2 || VxJsClass::toFlag(call.args, 1));
            return true;
        });
}

bool purgeLevel(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::quiet(0), [](VxJsCall&, VxScreenScene3D* scene) {
        // A scene without a path is left as it is, and the call still succeeds.
        if (VxScenePath* path = scene->scenePath()) {
            path->purgeFirstSection();
        }
        return true;
    });
}

bool addChild(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - child"),
        [](VxJsCall& call, VxScreenScene3D* scene) { return VxJsEntity::addChildTo(call.cx, call.args, scene); });
}

bool pushNavigation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<std::string>(cx, argc, vp, VxJsCall::warns(1, "expecting 1 argument - Name of Level Section "),
                                     [](VxJsCall&, VxScreenScene3D* scene, const std::string& name) {
                                         scene->pushNavigation(name);
                                         return true;
                                     });
}

bool screenToWorld(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float, float>(cx, argc, vp, VxJsCall::warns(2, "expecting 2 arguments - x, y"),
                                      [](VxJsCall& call, VxScreenScene3D* scene, float x, float y) {
                                          // A wrong count only warns in this direction, while
                                          // worldToScreen raises an error for it.
                                          return call.giveVec3OrNull(scene->screenToWorld(engine::Vec2(x, y)));
                                      });
}

bool worldToScreen(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float, float, float>(cx, argc, vp, VxJsCall::fails(3, "expecting 3 arguments - x,y,z"),
                                             [](VxJsCall& call, VxScreenScene3D* scene, float x, float y, float z) {
                                                 // The result has two coordinates only, so the
                                                 // point's depth is not handed to the script.
                                                 const engine::Vec2 point = scene->worldToScreen(engine::Vec3(x, y, z));
                                                 return call.giveObjectOrNull(vec2ToJs(call.cx, point));
                                             });
}

bool path(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A wrong count ends in failSilently, without a count message like those of most other natives
    // here.
    if (args.length() != 0) {
        return VxJsClass::failSilently(cx);
    }
    VxScreenScene3D* scene = self(cx, args);
    if (scene == nullptr) {
        return false;
    }
    // The path's script class is looked up by its native type, so this file needs no access to the
    // class definition itself.
    JSObject* path = VxJsWrapper::wrapRef(cx, VxJsClass::classOf<VxScenePath>(), scene->scenePath());
    if (path == nullptr) {
        return false;
    }
    args.rval().setObject(*path);
    return true;
}

bool shadowsEnabled(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::warns(0, "expecting 0 argument"),
                        [](VxJsCall& call, VxScreenScene3D* scene) { return call.giveFlag(scene->shadowsEnabled()); });
}

bool setShadowsEnabled(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // run converts the argument to bool, so the scene is handed a plain flag whatever the script
    // passed.
    return Natives::run<bool>(cx, argc, vp, VxJsCall::warns(1, "expecting 1 argument - on or off"),
                              [](VxJsCall&, VxScreenScene3D* scene, bool on) {
                                  scene->setShadowsEnabled(on);
                                  return true;
                              });
}

bool restart(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::quiet(0), [](VxJsCall&, VxScreenScene3D* scene) {
        scene->restart();
        return true;
    });
}

bool setGravity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<VxJsFinite, VxJsFinite, VxJsFinite>(
        cx, argc, vp, VxJsCall::fails(3, "expecting 3 arguments - x,y,z "),
        [](VxJsCall&, VxScreenScene3D* scene, VxJsFinite x, VxJsFinite y, VxJsFinite z) {
            // Without a physics world the values are dropped and the call still succeeds.
            if (VxDiscreteDynamicsWorld* world = scene->physicsWorld()) {
                world->setGravity(btVector3(x.value, y.value, z.value));
            }
            return true;
        });
}

bool gravity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxScreenScene3D* scene) {
                            // Stays at its default when the scene has no physics world, so the
                            // script still gets a vector and no error.
                            engine::Vec3 value;
                            if (VxDiscreteDynamicsWorld* world = scene->physicsWorld()) {
                                const btVector3 g = world->getGravity();
                                value = engine::Vec3(g.x(), g.y(), g.z());
                            }
                            return call.giveVec3OrNull(value);
                        });
}

bool setBackgroundColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float, float, float>(cx, argc, vp, VxJsCall::fails(3, "expecting 3 arguments, RGB"),
                                             [](VxJsCall&, VxScreenScene3D* scene, float r, float g, float b) {
                                                 // Scripts give each channel on a scale of 0 to 255:
                                                 // (255, 51, 0) becomes (1.0, 0.2, 0.0). Alpha is
                                                 // fixed at 1, and values outside the scale are not
                                                 // clamped here.
                                                 scene->setBackgroundColor(
                                                     engine::Color4F(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f));
                                                 return true;
                                             });
}

bool name(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxScreenScene3D* scene) {
                            // A scene without a model has the empty name. sceneRecord uses the
                            // same rule, which makes such a scene share the global score record.
                            return call.giveText(scene->model() ? scene->model()->name() : std::string());
                        });
}

// The hits of a ray between the two Vec3 arguments (a value that is not an
// object counts as (0, 0, 0)): an array of { entity, hitPoint }.
bool giveRayHits(JSContext* cx, const JS::CallArgs& args, VxScreenScene3D* scene)
{
    engine::Vec3 ends[2];
    for (unsigned i = 0; i < 2; ++i) {
        if (!jsValueToVec3(cx, args[i], &ends[i])) {
            // Failure without a pending exception means that the value was not an object. The end
            // is then reset, because the failed conversion might have left something in it.
            if (JS_IsExceptionPending(cx)) {
                return false;
            }
            ends[i] = engine::Vec3();
        }
    }
    JS::RootedValueVector hits(cx);
    for (const VxScreenScene3D::RayHit& hit : scene->rayTest(ends[0], ends[1])) {
        // Rooted, as are the two values below, because making the twin, the vector and the
        // properties can each start a collection.
        JS::RootedObject object(cx, JS_NewPlainObject(cx));
        if (object == nullptr) {
            return false;
        }
        JS::RootedValue entity(cx, twinValue(hit.entity));
        JS::RootedValue point(cx, JS::ObjectOrNullValue(vec3ToJs(cx, hit.point)));
        // The properties are enumerable, so for...in and JSON.stringify see them.
        if (!JS_DefineProperty(cx, object, "entity", entity, JSPROP_ENUMERATE) ||
            !JS_DefineProperty(cx, object, "hitPoint", point, JSPROP_ENUMERATE) ||
            !hits.append(JS::ObjectValue(*object))) {
            return false;
        }
    }
    JSObject* array = JS::NewArrayObject(cx, hits);
    if (array == nullptr) {
        return false;
    }
    args.rval().setObject(*array);
    return true;
}

bool rayTest(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(2, "expecting 2 arguments - to and from"),
                        [](VxJsCall& call, VxScreenScene3D* scene) { return giveRayHits(call.cx, call.args, scene); });
}

bool setPause(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<bool>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - bool"),
                              [](VxJsCall&, VxScreenScene3D* scene, bool paused) {
                                  scene->setPaused(paused);
                                  return true;
                              });
}

bool isPaused(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxScreenScene3D* scene) { return call.giveFlag(scene->isPaused()); });
}

bool entities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxScreenScene3D* scene) {
                            std::vector<JS::Value> found;
                            for (VxEntityCc* entity : scene->entities()) {
                                const JS::Value twin = twinValue(entity);
                                // twinValue can give a value that is not an object. Such entities
                                // are left out, so the script can use each element without a null
                                // check; find and characters do not filter like this.
                                if (twin.isObject()) {
                                    found.push_back(twin);
                                }
                            }
                            return setArray(call.cx, call.args, found);
                        });
}

// Scores. The scene's record is the one under the scene model's name, the
// global record the one under the empty name (the same record for a scene of
// empty name).
using Group = VxScoreGroup<std::int32_t>;
using GroupOf = Group& (*)(VxScoreEntry&);

// pointsOf and coinsOf are passed as template arguments to choose what a score native works on.
// They return references, so that changes reach the record itself.
Group& pointsOf(VxScoreEntry& entry)
{
    return entry.points;
}

Group& coinsOf(VxScoreEntry& entry)
{
    return entry.coins;
}

// Looks the record up by name on every call instead of keeping it, so it follows the name of the
// scene's current model.
VxScoreEntry& sceneRecord(const VxScreenScene3D* scene)
{
    return scoresFor(scene->model() ? scene->model()->name() : std::string());
}

// Which number of a group a getter reads.
enum class Value { kCurrent, kBest, kTotal };

template <GroupOf group, Value value, bool global>
bool scoreGetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A wrong count only warns and does so before `this` is examined.
    if (args.length() != 0) {
        return VxJsClass::warn(cx, args, message);
    }
    VxScoreEntry* entry = nullptr;
    if (global) {
        // The global record needs no scene, so only the class of `this` is checked. A Scene object
        // whose native scene is gone can still read global scores.
        if (!VxJsClass::thisIsOf(args, {&kClass})) {
            VxJsClass::reportIncompatibleThis(cx, args, &kClass);
            return false;
        }
        entry = &scoresFor(std::string());
    } else {
        VxScreenScene3D* scene = self(cx, args);
        if (scene == nullptr) {
            return false;
        }
        entry = &sceneRecord(scene);
    }
    const Group& scores = group(*entry);
    const std::int32_t number = value == Value::kCurrent ? scores.current
                                : value == Value::kBest  ? scores.best
                                                         : scores.total;
    // A negative number in the record is shown to scripts as 0: a stored -5 reads as 0, and the
    // record stays unchanged.
    args.rval().setInt32(std::max<std::int32_t>(number, 0));
    return true;
}

// Gives each getter the plain native signature that the function table needs; scoreGetter itself
// cannot be listed there because of its extra message parameter.
#define VX_SCORE_GETTER(NAME, GROUP, VALUE, GLOBAL, MESSAGE)                                                           \
    bool NAME(JSContext* cx, unsigned argc, JS::Value* vp)                                                             \
    {                                                                                                                  \
        return scoreGetter<GROUP, Value::VALUE, GLOBAL>(cx, argc, vp, MESSAGE);                                        \
    }

// The last of these, coins, has the same template arguments as totalGlobalCoins and so reads the
// same number under a shorter name.
VX_SCORE_GETTER(currentPoints, pointsOf, kCurrent, false, "expecting 0 argument\xD1\x8B")
VX_SCORE_GETTER(bestPoints, pointsOf, kBest, false, "expecting 0 arguments")
VX_SCORE_GETTER(totalPoints, pointsOf, kTotal, false, "expecting 1 arguments")
VX_SCORE_GETTER(currentGlobalPoints, pointsOf, kCurrent, true, "expecting 1 arguments")
VX_SCORE_GETTER(bestGlobalPoints, pointsOf, kBest, true, "expecting 1 arguments")
VX_SCORE_GETTER(totalGlobalPoints, pointsOf, kTotal, true, "expecting 0 arguments")
VX_SCORE_GETTER(currentCoins, coinsOf, kCurrent, false, "expecting 0 argument\xD1\x8B")
VX_SCORE_GETTER(bestCoins, coinsOf, kBest, false, "expecting 0 arguments")
VX_SCORE_GETTER(totalCoins, coinsOf, kTotal, false, "expecting 1 arguments")
VX_SCORE_GETTER(currentGlobalCoins, coinsOf, kCurrent, true, "expecting 1 arguments")
VX_SCORE_GETTER(bestGlobalCoins, coinsOf, kBest, true, "expecting 1 arguments")
VX_SCORE_GETTER(totalGlobalCoins, coinsOf, kTotal, true, "expecting 0 arguments")
VX_SCORE_GETTER(coins, coinsOf, kTotal, true, "expecting 0 arguments")

#undef VX_SCORE_GETTER

std::int32_t clampScore(std::int64_t value)
{
    // Sums arrive in 64 bits, so they cannot wrap before they are cut to 0..2147483647: 2147483000
    // + 1000 gives 2147483647, and 10 - 15 gives 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// A changer's amount: the number as a float, truncated to 64 bits (NaN 0).
std::int64_t truncateAmount(float amount)
{
    // NaN would pass through the clamp below unchanged, and converting it to an integer is
    // undefined.
    if (std::isnan(amount)) {
        return 0;
    }
    // Just below 2^63, about 9.223e18, so the conversion stays in range. The gap also leaves room
    // for applyChange to add or subtract a 32-bit score without overflow.
    constexpr float kLimit = 9.2e18f;
    // The conversion drops the fraction toward zero: 2.9 becomes 2 and -0.5 becomes 0.
    return static_cast<std::int64_t>(std::clamp(amount, -kLimit, kLimit));
}

enum class Change { kAdd, kSet, kDecreaseCurrent, kDecreaseTotal };

// For non-negative scores and the amounts that changeScores lets through, each case keeps current
// no higher than total and no higher than best, provided that held before.
void applyChange(Group& scores, Change change, std::int64_t amount)
{
    switch (change) {
    case Change::kAdd:
        // From current 10, total 50 and best 30, adding 25 gives 35, 75 and 35. A negative amount
        // is allowed: adding -20 to the same start gives 0, 30 and 30.
        scores.current = clampScore(std::int64_t{scores.current} + amount);
        scores.total = clampScore(std::int64_t{scores.total} + amount);
        scores.best = std::max(scores.best, scores.current);
        break;
    case Change::kSet:
        // Total and best can only rise here: from current 40, total 100 and best 60, setting 80
        // gives 80, 100 and 80. Setting a lower number later leaves both as they are.
        scores.current = clampScore(amount);
        scores.total = std::max(scores.total, scores.current);
        scores.best = std::max(scores.best, scores.current);
        break;
    case Change::kDecreaseCurrent:
        // Total and best stay, so this lowers the running score without touching what was
        // collected overall.
        scores.current = clampScore(std::int64_t{scores.current} - amount);
        break;
    case Change::kDecreaseTotal:
        scores.total = clampScore(std::int64_t{scores.total} - amount);
        // Current may not exceed what is left of the total: from current 30 and total 50, taking
        // 35 leaves 15 in both. With a total of 100 it would leave 65, and current would stay 30.
        scores.current = std::min(scores.current, scores.total);
        break;
    }
}

// Declared ahead because scoreChanger names this template with explicit arguments before its
// definition below.
template <GroupOf group, Change change, bool failOnNonPositive>
bool changeScores(VxJsCall& call, VxScreenScene3D* scene, float amount);

template <GroupOf group, Change change, bool failOnNonPositive>
bool scoreChanger(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The amount is read as a float, so whole numbers above 16777216 may already be rounded before
    // they reach the score.
    return Natives::run<float>(cx, argc, vp, VxJsCall::warns(1, "expecting 1 argument - amount "),
                               [](VxJsCall& call, VxScreenScene3D* scene, float amount) {
                                   return changeScores<group, change, failOnNonPositive>(call, scene, amount);
                               });
}

template <GroupOf group, Change change, bool failOnNonPositive>
bool changeScores(VxJsCall& call, VxScreenScene3D* scene, float amount)
{
    JSContext* cx = call.cx;
    const JS::CallArgs& args = call.args;
    const bool decreasing = change == Change::kDecreaseCurrent || change == Change::kDecreaseTotal;
    // Written as a negated test so that NaN is refused too; `amount <= 0` would let it pass. An
    // amount of 0.5 is accepted but truncates to 0 and changes nothing.
    if (decreasing && !(amount > 0.0f)) {
        // Whether the script sees an error or a warning depends on the function: only
        // decreaseCurrentPoints asks for the error.
        return failOnNonPositive ? VxJsClass::fail(cx, "amount must be greater than 0")
                                 : VxJsClass::warn(cx, args, "amount must be greater than 0");
    }
    VxScoreEntry& own = sceneRecord(scene);
    // `own` is still used after this second lookup, so scoresFor must return references that stay
    // valid when another record is looked up or added.
    VxScoreEntry& global = scoresFor(std::string());
    applyChange(group(own), change, truncateAmount(amount));
    // For a scene of empty name both references are the same record. Without this test the change
    // would be applied twice, and adding 5 would add 10.
    if (&global != &own) {
        applyChange(group(global), change, truncateAmount(amount));
    }
    return true;
}

bool addScorePoint(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scoreChanger<pointsOf, Change::kAdd, false>(cx, argc, vp);
}

bool addScoreCoin(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scoreChanger<coinsOf, Change::kAdd, false>(cx, argc, vp);
}

bool setScorePoint(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The global record's current is replaced by the same amount as well, not added to.
    return scoreChanger<pointsOf, Change::kSet, false>(cx, argc, vp);
}

bool decreaseCurrentPoints(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scoreChanger<pointsOf, Change::kDecreaseCurrent, true>(cx, argc, vp);
}

bool decreaseTotalPoints(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scoreChanger<pointsOf, Change::kDecreaseTotal, false>(cx, argc, vp);
}

bool decreaseCoins(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Takes from the total; current coins drop only when they would otherwise exceed it.
    return scoreChanger<coinsOf, Change::kDecreaseTotal, false>(cx, argc, vp);
}

// resetPoints and its kin: the optional flag "all" (off when omitted).
template <GroupOf group, bool everyRecord>
bool scoreReset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // No argument or one is accepted; any other count only warns.
    const VxJsCall::Entry entry = {0, 1, "expecting 0 or 1 argument - bool:optional", VxJsCall::Count::kWarn};
    return Natives::run(cx, argc, vp, entry, [](VxJsCall& call, VxScreenScene3D* scene) {
        const bool all = call.args.length() == 1 && VxJsClass::toFlag(call.args, 0);
        // The global resets go through resetScores, which is told by the two comparisons whether
        // points or coins are meant.
        if (everyRecord) {
            resetScores(false, group == pointsOf, group == coinsOf, all);
        } else {
            // Only the scene's own record is reset. Unlike the changers above, this does not touch
            // the global record, unless the scene's name is empty and the two are the same.
            resetScoreGroup(group(sceneRecord(scene)), all);
        }
        return true;
    });
}

bool resetPoints(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scoreReset<pointsOf, false>(cx, argc, vp);
}

bool resetCoins(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scoreReset<coinsOf, false>(cx, argc, vp);
}

bool resetGlobalPoints(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Unlike the global getters, this needs a live scene behind `this`, because run resolves it
    // before the reset.
    return scoreReset<pointsOf, true>(cx, argc, vp);
}

bool resetGlobalCoins(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scoreReset<coinsOf, true>(cx, argc, vp);
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in each row is only the function's `length` in script and enforces nothing: create
// lists 2 but accepts a single argument. The counts are checked inside the natives. JS_FS_END must
// stay last, since it marks the end of the table.
const JSFunctionSpec kFunctions[] = {
    JS_FN("find", find, 1, kAttrs),
    JS_FN("findFirst", findFirst, 1, kAttrs),
    JS_FN("characters", characters, 0, kAttrs),
    JS_FN("setSpeed", setSpeed, 1, kAttrs),
    JS_FN("speed", speed, 0, kAttrs),
    JS_FN("clone", clone, 1, kAttrs),
    JS_FN("create", create, 2, kAttrs),
    JS_FN("createGlobal", createGlobal, 2, kAttrs),
    JS_FN("createLinker", createLinker, 0, kAttrs),
    JS_FN("camera", camera, 0, kAttrs),
    JS_FN("physicsWorld", physicsWorld, 0, kAttrs),
    JS_FN("addLevel", addLevel, 1, kAttrs),
    JS_FN("purgeLevel", purgeLevel, 0, kAttrs),
    JS_FN("addChild", addChild, 1, kAttrs),
    JS_FN("pushNavigation", pushNavigation, 1, kAttrs),
    JS_FN("screenToWorld", screenToWorld, 2, kAttrs),
    JS_FN("worldToScreen", worldToScreen, 3, kAttrs),
    JS_FN("path", path, 0, kAttrs),
    JS_FN("shadowsEnabled", shadowsEnabled, 0, kAttrs),
    JS_FN("setShadowsEnabled", setShadowsEnabled, 1, kAttrs),
    JS_FN("restart", restart, 0, kAttrs),
    JS_FN("setGravity", setGravity, 3, kAttrs),
    JS_FN("gravity", gravity, 0, kAttrs),
    JS_FN("setBackgroundColor", setBackgroundColor, 0, kAttrs),
    JS_FN("name", name, 0, kAttrs),
    JS_FN("rayTest", rayTest, 2, kAttrs),
    JS_FN("setPause", setPause, 1, kAttrs),
    JS_FN("isPaused", isPaused, 0, kAttrs),
    JS_FN("entities", entities, 0, kAttrs),
    JS_FN("currentPoints", currentPoints, 0, kAttrs),
    JS_FN("bestPoints", bestPoints, 0, kAttrs),
    JS_FN("totalPoints", totalPoints, 0, kAttrs),
    JS_FN("currentGlobalPoints", currentGlobalPoints, 0, kAttrs),
    JS_FN("bestGlobalPoints", bestGlobalPoints, 0, kAttrs),
    JS_FN("totalGlobalPoints", totalGlobalPoints, 0, kAttrs),
    JS_FN("currentCoins", currentCoins, 0, kAttrs),
    JS_FN("bestCoins", bestCoins, 0, kAttrs),
    JS_FN("totalCoins", totalCoins, 0, kAttrs),
    JS_FN("currentGlobalCoins", currentGlobalCoins, 0, kAttrs),
    JS_FN("bestGlobalCoins", bestGlobalCoins, 0, kAttrs),
    JS_FN("totalGlobalCoins", totalGlobalCoins, 0, kAttrs),
    JS_FN("coins", coins, 0, kAttrs),
    JS_FN("addScorePoint", addScorePoint, 1, kAttrs),
    JS_FN("addScoreCoin", addScoreCoin, 1, kAttrs),
    JS_FN("setScorePoint", setScorePoint, 1, kAttrs),
    JS_FN("decreaseCurrentPoints", decreaseCurrentPoints, 1, kAttrs),
    JS_FN("decreaseTotalPoints", decreaseTotalPoints, 1, kAttrs),
    JS_FN("decreaseCoins", decreaseCoins, 1, kAttrs),
    JS_FN("resetPoints", resetPoints, 0, kAttrs),
    JS_FN("resetCoins", resetCoins, 0, kAttrs),
    JS_FN("resetGlobalPoints", resetGlobalPoints, 0, kAttrs),
    JS_FN("resetGlobalCoins", resetGlobalCoins, 0, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsScene::init(JSContext* cx, JS::HandleObject global)
{
    // Returns false when the class could not be declared, and the caller has to treat that as a
    // failed setup.
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
