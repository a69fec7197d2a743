/*
 * Implements the natives of the script class "Scene" and lists them in one function table, which
 * init hands over for declaration. A call goes through Natives::run, get or set, which checks the
 * argument count by an Entry, finds the scene behind `this` and passes converted arguments to the
 * body. Entities go back to scripts as their twins, singly or in arrays made by setTwins. The
 * score functions work on records looked up by scoresFor, one under the scene model's name and a
 * global one under the empty name. Templates make the separate score natives from a choice of
 * group, value and change.
 */
#include "bindings/VxJsScene.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsEntity.h"
#include "bindings/VxJsWrapper.h"
#include "engine/base/Color4F.h"
#include "models/screens/VxModelScene.h"
#include "player/services/VxScoreTable.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/path/VxScenePath.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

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

// The address of this object is the identity of the class: Natives takes it as a template
// argument, so it must have static storage. The null after the flags means there are no class
// operations, so no finalizer runs for these objects.
const JSClass kClass = {"Scene", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// The call to standsFor is made during static initialisation for its effect, tying the native type
// to kClass. The bool only gives the call a place at namespace scope, and nothing reads it.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxScreenScene3D>(&kClass);

using Natives = VxJsCall::Of<VxScreenScene3D, &kClass>;

// The twins of the entities in order, gathered rooted (making the array may
// collect, and a collection moves the young ones); with `skipNone`, an entity
// without a twin leaves no element.
template <typename Entities>
bool setTwins(JSContext* cx, const JS::CallArgs& args, const Entities& entities, bool skipNone)
{
    JS::RootedValueVector twins(cx);
    for (VxEntityCc* entity : entities) {
        const JS::Value twin = twinValue(entity);
        // Without skipNone the array keeps one element per entity, so indexes match the scene's
        // order: three entities with an untwinned one in the middle give length 3, and with
        // skipNone length 2. A failed append means memory ran out and ends the call.
        if ((!skipNone || twin.isObject()) && !twins.append(twin)) {
            return false;
        }
    }
    // With no entities this still gives an array, of length 0, so a script can loop over the
    // result without testing for null.
    return giveObject(args, JS::NewArrayObject(cx, twins));
}

// The scene's entities of that name that scripts find by it: linkers are left out.
std::vector<VxEntityCc*> foundEntities(const VxScreenScene3D& scene, const std::string& name)
{
    // The filtering works on this function's own vector, so the scene's list isn't touched.
    std::vector<VxEntityCc*> found = scene.findEntities(name);
    // remove_if keeps the order of the entities that stay, which findFirst relies on when it takes
    // the front. The dynamic_cast also matches classes derived from the linker, so those are
    // dropped too.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](VxEntityCc* entity) { return dynamic_cast<VxEntityLinkerCc*>(entity) != nullptr; }),
                found.end());
    return found;
}

bool find(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<std::string>(cx, argc, vp, VxJsCall::warns(1, "Expecting 1 argument - string name"),
                                     [](VxJsCall& call, VxScreenScene3D* scene, const std::string& name) {
                                         // Passing false keeps a place for an entity without a
                                         // twin, so the length of the array is the number of
                                         // entities found.
                                         return setTwins(call.cx, call.args, foundEntities(*scene, name), false);
                                     });
}

bool findFirst(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<std::string>(cx, argc, vp, VxJsCall::warns(1, "Expecting 1 argument - string name"),
                                     [](VxJsCall& call, VxScreenScene3D* scene, const std::string& name) {
                                         const std::vector<VxEntityCc*> found = foundEntities(*scene, name);
                                         // When a linker and then two doors share the name, the
                                         // first door is the result. Only that front entity
                                         // counts: if it has no twin, the later ones aren't tried.
                                         // No match gives null, not undefined.
                                         return call.giveValue(found.empty() ? JS::NullValue()
                                                                             : twinValue(found.front()));
                                     });
}

bool characters(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::quiet(0), [](VxJsCall& call, VxScreenScene3D* scene) {
        // As in find, a character without a twin keeps its place in the array.
        return setTwins(call.cx, call.args, scene->characters(), false);
    });
}

bool setSpeed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // No lambda is needed where a native only forwards one argument: the member function is itself
    // the template argument, and Natives::set converts the value and makes the call. With `fails`,
    // a wrong count is an error for the script.
    return Natives::set<&VxScreenScene3D::setSpeed>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - Speed"));
}

bool speed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::get<&VxScreenScene3D::speed>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 argument"));
}

// The optional parent at `index`: null when absent (the scene); false after
// reporting a wrong kind or "null reference" for a gone twin.
bool readParent(JSContext* cx, const JS::CallArgs& args, unsigned index, engine::Node** parent)
{
    *parent = nullptr;
    // The length is tested first because args[index] may be read only below length(). An explicit
    // null or undefined counts the same as an argument left out.
    if (args.length() <= index || args[index].isNullOrUndefined()) {
        return true;
    }
    VxEntityCc* entity = nullptr;
    // A false result has already been reported, so it is passed on with no second message.
    if (!VxJsEntity::toEntity(cx, args, index, &entity)) {
        return false;
    }
    // toEntity can succeed and still leave the entity null, when the twin outlived its native, so
    // this needs its own test. *parent is null here just as it is for the scene, so callers must
    // go by the returned flag and not by the pointer.
    if (entity == nullptr) {
        return VxJsClass::fail(cx, "null reference");
    }
    *parent = entity;
    return true;
}

bool clone(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The least and greatest counts differ, so the Entry is written out; the helper `warns` takes
    // a single count.
    const VxJsCall::Entry entry = {1, 2, "expecting 1 or 2 arguments - entity and optional parent",
                                   VxJsCall::Count::kWarn};
    return Natives::run(cx, argc, vp, entry, [](VxJsCall& call, VxScreenScene3D* scene) {
        VxEntityCc* entity = nullptr;
        // The entity is read before the parent, so when both arguments are bad the first one
        // decides how the call ends.
        if (!VxJsEntity::toEntity(call.cx, call.args, 0, &entity)) {
            return false;
        }
        // A gone entity ends the script without a message, while a gone parent is reported by
        // readParent as a null reference.
        if (entity == nullptr) {
            return VxJsClass::failSilently(call.cx);
        }
        engine::Node* parent = nullptr;
        if (!readParent(call.cx, call.args, 1, &parent)) {
            return false;
        }
        return call.giveValue(twinValue(scene->clone(entity, parent)));
    });
}

// The entity made of an asset named by a string or given as an Asset Model;
// false after a report.
bool createFrom(VxJsCall& call, VxScreenScene3D* scene, engine::Node* parent, bool global)
{
    // At least one argument must be present: args[0] is read below without looking at the length.
    const JS::CallArgs& args = call.args;
    if (args[0].isString()) {
        std::string name;
        // The && keeps the scene from creating anything when the name can't be converted.
        return VxJsClass::toText(call.cx, args, 0, &name) &&
               call.giveValue(twinValue(scene->createEntity(name, parent, global)));
    }
    // Null and undefined are tested before the class check so that they get their own message and
    // not the one for a wrong kind.
    if (args[0].isNullOrUndefined()) {
        return VxJsClass::fail(call.cx, "asset cannot be null");
    }
    const JSClass* assetClass = VxJsClass::classOf<VxModelAsset>();
    // isObject must come first, since toObject may be called only on an object value. The class is
    // compared by address, so an object that merely looks like an asset model is refused, and
    // modelOf below is given only wrappers of this class.
    if (!args[0].isObject() || JS::GetClass(&args[0].toObject()) != assetClass) {
        return VxJsClass::wrongKind(call.cx, 0, "an Asset Model");
    }
    // The shared pointer holds the model for the whole creation, whatever happens to the script's
    // wrapper meanwhile. It is empty when the wrapper has no model to give, and that ends the
    // script without a message.
    std::shared_ptr<VxModel> model = VxJsWrapper::modelOf(&args[0].toObject(), assetClass);
    if (!model) {
        return VxJsClass::failSilently(call.cx);
    }
    return call.giveValue(twinValue(scene->createEntityFromModel(model, parent, global)));
}

// One body serves both `create` and `createGlobal`. The flag is a template parameter because the
// engine calls natives through plain function pointers, which leaves no room for an extra
// argument, and the lambda can use it without a capture.
template <bool global>
bool createIn(JSContext* cx, unsigned argc, JS::Value* vp)
{
    const VxJsCall::Entry entry = {1, 2,
                                   "expecting 1 or 2 arguments - Name of asset that can be created and optional parent",
                                   VxJsCall::Count::kWarn};
    return Natives::run(cx, argc, vp, entry, [](VxJsCall& call, VxScreenScene3D* scene) {
        engine::Node* parent = nullptr;
        // The parent is resolved first, so a bad parent stops the call before an entity has been
        // created. It also means a bad parent is reported ahead of a bad asset.
        return readParent(call.cx, call.args, 1, &parent) && createFrom(call, scene, parent, global);
    });
}

bool createLinker(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // find and findFirst won't return this entity later, since foundEntities drops linkers.
    return Natives::run(
        cx, argc, vp, VxJsCall::warns(0, "expecting 0 arguments"),
        [](VxJsCall& call, VxScreenScene3D* scene) { return call.giveValue(twinValue(scene->createLinker())); });
}

bool camera(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::quiet(0), [](VxJsCall& call, VxScreenScene3D* scene) {
        return call.giveValue(twinValue(scene->camera()));
    });
}

bool physicsWorld(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Unlike the other getters, this one takes any number of arguments and ignores them.
    return Natives::run(cx, argc, vp, VxJsCall::anyCount(), [](VxJsCall& call, VxScreenScene3D* scene) {
        return call.giveValue(twinValue(scene->physicsWorld()));
    });
}

bool addLevel(JSContext* cx, unsigned argc, JS::Value* vp)
{
    const VxJsCall::Entry entry = {
        1, 2, "expecting 1 argument - Name of Level Section (optinal second argument for level Schedule)",
        VxJsCall::Count::kWarn};
    // Only the name is converted by the template; the flag is optional, so the body reads it by
    // hand. addLevel("a") passes true and addLevel("a", false) passes false, while an explicit
    // undefined counts as given and goes through toFlag.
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
        // A scene may have no path. The call then does nothing and still succeeds.
        if (VxScenePath* path = scene->scenePath()) {
            path->purgeFirstSection();
        }
        return true;
    });
}

bool addChild(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The scene itself goes in as the parent node; reading the child and checking it are left to
    // addChildTo, which takes the raw arguments.
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - child"),
        [](VxJsCall& call, VxScreenScene3D* scene) { return VxJsEntity::addChildTo(call.cx, call.args, scene); });
}

bool pushNavigation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxScreenScene3D::pushNavigation>(
        cx, argc, vp, VxJsCall::warns(1, "expecting 1 argument - Name of Level Section "));
}

bool screenToWorld(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float, float>(cx, argc, vp, VxJsCall::warns(2, "expecting 2 arguments - x, y"),
                                      [](VxJsCall& call, VxScreenScene3D* scene, float x, float y) {
                                          return call.giveVec3OrNull(scene->screenToWorld(engine::Vec2(x, y)));
                                      });
}

bool worldToScreen(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float, float, float>(cx, argc, vp, VxJsCall::fails(3, "expecting 3 arguments - x,y,z"),
                                             [](VxJsCall& call, VxScreenScene3D* scene, float x, float y, float z) {
                                                 const engine::Vec2 point = scene->worldToScreen(engine::Vec3(x, y, z));
                                                 // If no script object could be made for the point,
                                                 // giveObjectOrNull covers that case with null.
                                                 return call.giveObjectOrNull(vec2ToJs(call.cx, point));
                                             });
}

bool path(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // No argument is accepted, and a wrong count ends the script without a message instead of
    // warning.
    const VxJsCall::Entry entry = {0, 0, "", VxJsCall::Count::kEndSilently};
    return Natives::run(cx, argc, vp, entry, [](VxJsCall& call, VxScreenScene3D* scene) {
        // The JSClass of the path is local to its own bindings, so it is looked up by native type.
        // That works only once standsFor has registered it, which happens during static
        // initialisation.
        return call.giveObject(VxJsWrapper::wrapRef(call.cx, VxJsClass::classOf<VxScenePath>(), scene->scenePath()));
    });
}

bool shadowsEnabled(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::get<&VxScreenScene3D::shadowsEnabled>(cx, argc, vp, VxJsCall::warns(0, "expecting 0 argument"));
}

bool setShadowsEnabled(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxScreenScene3D::setShadowsEnabled>(cx, argc, vp,
                                                             VxJsCall::warns(1, "expecting 1 argument - on or off"));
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
            // The world is asked for on each call and may be null. The call then changes nothing
            // and still succeeds, so a script needn't test for physics first.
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
                            // This default stays as the answer when the scene has no physics
                            // world, so the script gets a zero vector and no error.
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
                                                 // Scripts give channels on a 0 to 255 scale and the
                                                 // engine takes 0 to 1: (255, 51, 0) becomes (1.0,
                                                 // 0.2, 0.0). Alpha is fixed at 1, so scripts can't
                                                 // set it.
                                                 scene->setBackgroundColor(
                                                     engine::Color4F(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f));
                                                 return true;
                                             });
}

bool name(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxScreenScene3D* scene) {
                            // A scene without a model has the empty name. sceneRecord falls back
                            // the same way, so the name shown to scripts and the key of the score
                            // record agree.
                            return call.giveText(scene->model() ? scene->model()->name() : std::string());
                        });
}

// The hits of a ray between the two Vec3 arguments (a value that is not an
// object counts as (0, 0, 0)): an array of { entity, hitPoint }.
bool giveRayHits(JSContext* cx, const JS::CallArgs& args, VxScreenScene3D* scene)
{
    engine::Vec3 ends[2];
    // Both elements are read without a length test, so the caller must have made sure of two
    // arguments; rayTest does so with fails(2).
    for (unsigned i = 0; i < 2; ++i) {
        if (!jsValueToVec3(cx, args[i], &ends[i])) {
            // The conversion can fail in two ways. A pending exception must reach the script, so
            // the call ends; without one the value just wasn't usable and the origin takes its
            // place, so rayTest(5, v) runs from (0, 0, 0) to v.
            if (JS_IsExceptionPending(cx)) {
                return false;
            }
            // The vector is set again in case the failed conversion had already written part of
            // it.
            ends[i] = engine::Vec3();
        }
    }
    JS::RootedValueVector hits(cx);
    for (const VxScreenScene3D::RayHit& hit : scene->rayTest(ends[0], ends[1])) {
        // The object must be rooted, since making the point and defining the properties can both
        // start a collection.
        JS::RootedObject object(cx, JS_NewPlainObject(cx));
        if (object == nullptr) {
            return false;
        }
        // The twin is rooted before vec3ToJs allocates. Held in a plain value, it could be left
        // pointing at an object the collector has moved.
        JS::RootedValue entity(cx, twinValue(hit.entity));
        JS::RootedValue point(cx, JS::ObjectOrNullValue(vec3ToJs(cx, hit.point)));
        // The chain stops at the first failure. JSPROP_ENUMERATE alone makes the properties show
        // up in loops and leaves them writable and deletable. The hit joins the rooted vector
        // last, when both its properties are there.
        if (!JS_DefineProperty(cx, object, "entity", entity, JSPROP_ENUMERATE) ||
            !JS_DefineProperty(cx, object, "hitPoint", point, JSPROP_ENUMERATE) ||
            !hits.append(JS::ObjectValue(*object))) {
            return false;
        }
    }
    // A ray that hits nothing gives an empty array, not null.
    return giveObject(args, JS::NewArrayObject(cx, hits));
}

bool rayTest(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(2, "expecting 2 arguments - to and from"),
                        [](VxJsCall& call, VxScreenScene3D* scene) { return giveRayHits(call.cx, call.args, scene); });
}

bool setPause(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxScreenScene3D::setPaused>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - bool"));
}

bool isPaused(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::get<&VxScreenScene3D::isPaused>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"));
}

bool entities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Entities without a twin are dropped here, so the array can be shorter than the scene's list
    // and its indexes needn't match it.
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
        [](VxJsCall& call, VxScreenScene3D* scene) { return setTwins(call.cx, call.args, scene->entities(), true); });
}

// Scores. The scene's record is the one under the scene model's name, the
// global record the one under the empty name (the same record for a scene of
// empty name).
using Group = VxScoreGroup<std::int32_t>;
using GroupOf = Group& (*)(VxScoreEntry&);

// Returns a reference, so a change made through it lands in the record. The function's address
// also serves as the template argument that picks the group, and scoreReset compares against it.
Group& pointsOf(VxScoreEntry& entry)
{
    return entry.points;
}

Group& coinsOf(VxScoreEntry& entry)
{
    return entry.coins;
}

// The scene is dereferenced and so must not be null. A scene without a model gets the record of
// the empty name, which is also the global one; changeScores depends on noticing that.
VxScoreEntry& sceneRecord(const VxScreenScene3D* scene)
{
    return scoresFor(scene->model() ? scene->model()->name() : std::string());
}

// Picks the field a getter reads. It is a template argument, so the choice is fixed for each
// native.
enum class Value { kCurrent, kBest, kTotal };

// The global getters read the global record whether or not the scene is
// still there.
template <GroupOf group, Value value, bool global>
bool scoreGetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    // With kAllowed the body runs even when the scene is gone, and its pointer is then null. The
    // getters of the scene's own record need the scene, so for them a gone one is reported.
    const VxJsCall::Entry entry =
        VxJsCall::warns(0, message).gone(global ? VxJsCall::Gone::kAllowed : VxJsCall::Gone::kReported);
    return Natives::run(cx, argc, vp, entry, [](VxJsCall& call, VxScreenScene3D* scene) {
        // Only the chosen arm of the conditional is evaluated, so a global getter never passes its
        // possibly null scene to sceneRecord.
        const Group& scores = group(global ? scoresFor(std::string()) : sceneRecord(scene));
        const std::int32_t number = value == Value::kCurrent ? scores.current
                                    : value == Value::kBest  ? scores.best
                                                             : scores.total;
        // A negative number in the record is shown as 0: a stored -5 reads as 0. The record itself
        // isn't changed.
        return call.giveValue(JS::Int32Value(std::max<std::int32_t>(number, 0)));
    });
}

// The engine needs a function with exactly the native signature, while scoreGetter takes the
// message as a fourth parameter because a string literal can't be a template argument. The macro
// writes the small function that joins the two.
#define VX_SCORE_GETTER(NAME, GROUP, VALUE, GLOBAL, MESSAGE)                                                           \
    bool NAME(JSContext* cx, unsigned argc, JS::Value* vp)                                                             \
    {                                                                                                                  \
        return scoreGetter<GROUP, Value::VALUE, GLOBAL>(cx, argc, vp, MESSAGE);                                        \
    }

// Each line makes one native for the table below. The last, `coins`, reads the same number as
// `totalGlobalCoins`, the total of the global coins.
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
    // The bounds are applied in 64 bits, before narrowing, so a sum can't wrap: 2147483647 + 10
    // stays at 2147483647, and 5 - 8 gives 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// A changer's amount: the number as a float, truncated to 64 bits (NaN 0).
std::int64_t truncateAmount(float amount)
{
    // NaN has to be caught first: std::clamp would hand it through, since its comparisons are all
    // false, and converting NaN to an integer is undefined.
    if (std::isnan(amount)) {
        return 0;
    }
    // The limit lies a little below 2^63, about 9.223e18, so the cast is always in range and a
    // 32-bit score can still be added or subtracted without overflow. Fractions are cut toward
    // zero: 2.9 gives 2 and -2.9 gives -2.
    constexpr float kLimit = 9.2e18f;
    return static_cast<std::int64_t>(std::clamp(amount, -kLimit, kLimit));
}

enum class Change { kAdd, kSet, kDecreaseCurrent, kDecreaseTotal };

// Changes one group in place and keeps what it writes between 0 and the 32-bit maximum. `best` is
// never lowered here, whatever the change.
void applyChange(Group& scores, Change change, std::int64_t amount)
{
    switch (change) {
    case Change::kAdd:
        // The score is widened before the sum so the addition is done in 64 bits. From current 10,
        // total 50, best 12, adding 5 gives 15, 55, 15. A negative amount is allowed: adding -20
        // instead gives 0, 30, 12.
        scores.current = clampScore(std::int64_t{scores.current} + amount);
        scores.total = clampScore(std::int64_t{scores.total} + amount);
        // Must follow the update of `current`, or the new high would be missed until the next
        // change.
        scores.best = std::max(scores.best, scores.current);
        break;
    case Change::kSet:
        // The new value replaces `current`, but `total` and `best` are only raised to it. From
        // current 10, total 50, best 12, setting 30 gives 30, 50, 30.
        scores.current = clampScore(amount);
        scores.total = std::max(scores.total, scores.current);
        scores.best = std::max(scores.best, scores.current);
        break;
    case Change::kDecreaseCurrent:
        // Spends from `current` alone; `total` and `best` keep their values.
        scores.current = clampScore(std::int64_t{scores.current} - amount);
        break;
    case Change::kDecreaseTotal:
        // After the total falls, `current` is cut down so that it isn't above it: current 10 and
        // total 12, less 5, give 7 and 7. The cap needs the new total, so the order matters.
        scores.total = clampScore(std::int64_t{scores.total} - amount);
        scores.current = std::min(scores.current, scores.total);
        break;
    }
}

// Declared ahead of its body because scoreChanger names it with explicit template arguments and so
// must know it as a template.
template <GroupOf group, Change change, bool failOnNonPositive>
bool changeScores(VxJsCall& call, VxScreenScene3D* scene, float amount);

template <GroupOf group, Change change, bool failOnNonPositive>
bool scoreChanger(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The amount arrives as a float, which holds whole numbers exactly only up to 16777216; beyond
    // that it is rounded before truncateAmount sees it.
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
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    // Adding and setting skip this test and accept any amount.
    if (decreasing && !(amount > 0.0f)) {
        // The template flag decides whether a refused amount is an error or only a warning. In the
        // table, decreaseCurrentPoints is the one that fails.
        return failOnNonPositive ? VxJsClass::fail(cx, "amount must be greater than 0")
                                 : VxJsClass::warn(cx, args, "amount must be greater than 0");
    }
    VxScoreEntry& own = sceneRecord(scene);
    VxScoreEntry& global = scoresFor(std::string());
    // Each record is changed and clamped by itself, so the two needn't move by the same step:
    // taking 5 from a current of 3 in the scene and 20 in the global record leaves 0 and 15.
    applyChange(group(own), change, truncateAmount(amount));
    // Both references can name one record, when the scene's name is empty. Without the address
    // test, adding 5 to a score of 10 would then give 20 instead of 15.
    if (&global != &own) {
        applyChange(group(global), change, truncateAmount(amount));
    }
    return true;
}

// resetPoints and its kin: the optional flag "all" (off when omitted).
template <GroupOf group, bool everyRecord>
bool scoreReset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    const VxJsCall::Entry entry = {0, 1, "expecting 0 or 1 argument - bool:optional", VxJsCall::Count::kWarn};
    return Natives::run(cx, argc, vp, entry, [](VxJsCall& call, VxScreenScene3D* scene) {
        // The length is tested before args[0] is read, so a call without arguments gives false.
        const bool all = call.args.length() == 1 && VxJsClass::toFlag(call.args, 0);
        if (everyRecord) {
            // Comparing the template argument with the two selectors turns it into a pair of
            // flags: resetGlobalPoints passes true for points and false for coins, and
            // resetGlobalCoins the reverse.
            resetScores(false, group == pointsOf, group == coinsOf, all);
        } else {
            // Only the scene's own record is reset. The global one keeps what the changers added
            // to it, unless the scene's name is empty and both are one record.
            resetScoreGroup(group(sceneRecord(scene)), all);
        }
        return true;
    });
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in each row only sets the function's `length` property; the real count check is in
// each native's Entry. Natives with several template arguments stand in parentheses because the
// macro would otherwise split them at the commas. JS_FS_END marks the end and must stay last.
const JSFunctionSpec kFunctions[] = {
    JS_FN("find", find, 1, kAttrs),
    JS_FN("findFirst", findFirst, 1, kAttrs),
    JS_FN("characters", characters, 0, kAttrs),
    JS_FN("setSpeed", setSpeed, 1, kAttrs),
    JS_FN("speed", speed, 0, kAttrs),
    JS_FN("clone", clone, 1, kAttrs),
    JS_FN("create", createIn<false>, 2, kAttrs),
    JS_FN("createGlobal", createIn<true>, 2, kAttrs),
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
    JS_FN("addScorePoint", (scoreChanger<pointsOf, Change::kAdd, false>), 1, kAttrs),
    JS_FN("addScoreCoin", (scoreChanger<coinsOf, Change::kAdd, false>), 1, kAttrs),
    JS_FN("setScorePoint", (scoreChanger<pointsOf, Change::kSet, false>), 1, kAttrs),
    JS_FN("decreaseCurrentPoints", (scoreChanger<pointsOf, Change::kDecreaseCurrent, true>), 1, kAttrs),
    JS_FN("decreaseTotalPoints", (scoreChanger<pointsOf, Change::kDecreaseTotal, false>), 1, kAttrs),
    JS_FN("decreaseCoins", (scoreChanger<coinsOf, Change::kDecreaseTotal, false>), 1, kAttrs),
    JS_FN("resetPoints", (scoreReset<pointsOf, false>), 0, kAttrs),
    JS_FN("resetCoins", (scoreReset<coinsOf, false>), 0, kAttrs),
    JS_FN("resetGlobalPoints", (scoreReset<pointsOf, true>), 0, kAttrs),
    JS_FN("resetGlobalCoins", (scoreReset<coinsOf, true>), 0, kAttrs),
    JS_FS_END,
};

} // namespace

// The class and the table are handed over by address and have static storage, so they outlast the
// objects made from them. The result of declareWith goes to the caller unchanged.
bool VxJsScene::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
